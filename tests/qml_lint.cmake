# Runs the QML module's lint target (qmllint over every QML file of the module, with the
# module's own imports) and fails on any warning it prints, so a new one fails the test
# command. qmllint exits non-zero on a warning; the output is checked as well, in case a
# settings file turns a warning's exit code off.
#   cmake -DBUILD_DIR=<build tree> -DLINT_TARGET=<target> -P qml_lint.cmake
execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${LINT_TARGET}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR output MATCHES "(^|\n)Warning: ")
  message(FATAL_ERROR "qmllint warned (exit code ${result}):\n${output}")
endif()
