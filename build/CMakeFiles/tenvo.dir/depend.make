# Empty dependencies file for tenvo.
# This may be replaced when dependencies are built.
