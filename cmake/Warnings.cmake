# Warnings for every target of the project.
add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor)
if(TW_WERROR)
  add_compile_options(-Werror)
endif()
