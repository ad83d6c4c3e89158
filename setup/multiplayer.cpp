// multiplayer
