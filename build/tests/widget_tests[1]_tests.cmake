add_test([=[Smoke.Builds]=]  /work/main/build/tests/widget_tests [==[--gtest_filter=Smoke.Builds]==] --gtest_also_run_disabled_tests)
set_tests_properties([=[Smoke.Builds]=]  PROPERTIES WORKING_DIRECTORY /work/main/build/tests SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \]]==] LABELS widget ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen]==])
set(  widget_tests_TESTS Smoke.Builds)
