file(REMOVE_RECURSE
  "libtenvo_test_support.a"
)
