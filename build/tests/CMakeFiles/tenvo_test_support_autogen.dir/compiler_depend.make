# Empty custom commands generated dependencies file for tenvo_test_support_autogen.
# This may be replaced when dependencies are built.
