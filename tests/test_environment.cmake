# Read by ctest before any test of this tree runs: every test starts in the
# built-in language and the C locale, whatever the developer's shell has.
set(ENV{LANGUAGE} "en")
set(ENV{LC_ALL} "C")
