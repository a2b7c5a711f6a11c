# Empty dependencies file for widget_tests.
# This may be replaced when dependencies are built.
