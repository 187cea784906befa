# The code a start runs, laid out together. The code that runs until the
# window is first painted (about a seventh of the program) is spread over the
# whole text when objects are linked in their usual order, and every page it
# touches brings its neighbours in with it: the window's start-up touched 496
# of 822 kB of code, the companion's run over one TOC file 140 of its pages.
# Linked in the order of a list of those functions, they touch far fewer.
# The lists are made by scripts/startup-order.sh; a name a list holds that
# the code no longer has is skipped, and a new function simply lands in the
# usual place, so a stale list costs memory, never correctness.
#
# This takes LLVM's linker (lld), which reads such a list; without it the
# programs link as usual.
include(CheckLinkerFlag)

if(NOT TW_SANITIZE)
  check_linker_flag(CXX "-fuse-ld=lld" TW_HAVE_LLD)
endif()
if(TW_HAVE_LLD)
  # One section a function, so that the linker can place each.
  add_compile_options(-ffunction-sections)
elseif(NOT TW_SANITIZE)
  message(STATUS "lld not found: the programs' start-up code is linked in the usual order")
endif()

# tw_startup_order(TARGET LIST): links TARGET in the order of the symbol list.
function(tw_startup_order target list)
  if(NOT TW_HAVE_LLD)
    return()
  endif()
  target_link_options(${target} PRIVATE -fuse-ld=lld LINKER:--symbol-ordering-file=${list}
                      LINKER:--no-warn-symbol-ordering)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list})
endfunction()
