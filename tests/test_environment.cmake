# Read by ctest before any test of this tree runs: every test starts in the
# built-in language and the C locale, whatever the developer's shell has.
set(ENV{LANGUAGE} "en")
set(ENV{LC_ALL} "C")
# The settings icon is looked for in the XDG configuration directories when
# none lies beside the program: never the developer's own, nor an installed one.
set(ENV{XDG_CONFIG_HOME} "/nonexistent/trackwright-tests/config")
set(ENV{XDG_CONFIG_DIRS} "/nonexistent/trackwright-tests/xdg")
