// keeps the game library non-empty while subsystems are being added
