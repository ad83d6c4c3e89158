// mainmenu
