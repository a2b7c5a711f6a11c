file(REMOVE_RECURSE
  "libtenvo.a"
)
