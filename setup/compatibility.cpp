// compatibility
