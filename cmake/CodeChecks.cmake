# The house style and the static checks as targets; tools/extra-checks.sh runs the same script,
# so the test command fails on a finding.
add_custom_target(format
  COMMAND "${PROJECT_SOURCE_DIR}/tools/code-checks.sh" format-fix
  COMMENT "clang-format rewrites every tracked C++ file" VERBATIM USES_TERMINAL)
add_custom_target(format-check
  COMMAND "${PROJECT_SOURCE_DIR}/tools/code-checks.sh" format
  COMMENT "clang-format, nothing rewritten" VERBATIM USES_TERMINAL)
add_custom_target(tidy
  COMMAND "${PROJECT_SOURCE_DIR}/tools/code-checks.sh" tidy "${PROJECT_BINARY_DIR}"
  COMMENT "clang-tidy on every source of ours in this build" VERBATIM USES_TERMINAL)
