# Empty dependencies file for tenvo-dock.
# This may be replaced when dependencies are built.
