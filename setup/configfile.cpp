// configfile
