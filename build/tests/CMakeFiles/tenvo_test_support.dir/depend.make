# Empty dependencies file for tenvo_test_support.
# This may be replaced when dependencies are built.
