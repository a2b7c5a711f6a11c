# Empty custom commands generated dependencies file for tenvo_autogen.
# This may be replaced when dependencies are built.
