// joystick
