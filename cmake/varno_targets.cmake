# How the project's own targets are built: which part of the tree each may
# include, the floating-point flags of the targets that carry arithmetic, and
# the warnings.

# varno_include_dir(<target> <PUBLIC|PRIVATE|INTERFACE> <dir>): the headers
# of <dir> become includable as "<dir>/name.h" for <target> (and, PUBLIC or
# INTERFACE, for whatever links it), and nothing else of the tree does. The
# include path holds a folder with a single link <dir> -> the source folder,
# so a file that includes a layer it does not link fails to build.
function(varno_include_dir target scope dir)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${dir})
  if(NOT EXISTS ${root}/${dir})
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# The model's numbers are defined bit for bit: no contraction into fused
# multiply-adds, no reassociation, no fast-math shortcuts. PUBLIC on the
# layers, so that their header-inline arithmetic gets the same flags in every
# target that includes it.
function(varno_floating_point target scope)
  target_compile_options(${target} ${scope} -ffp-contract=off -fno-fast-math)
endfunction()

# The warnings of the project's own code, tests included; errors with
# VARNO_WERROR.
function(varno_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wdouble-promotion
    -Wshadow -Wold-style-cast)
  if(VARNO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library of the program: its own include root, its arithmetic flags and
# its warnings. Layers below it are linked PRIVATE by the caller.
function(varno_layer target dir)
  add_library(${target} STATIC ${ARGN})
  varno_include_dir(${target} PUBLIC ${dir})
  varno_floating_point(${target} PUBLIC)
  varno_warnings(${target})
endfunction()
