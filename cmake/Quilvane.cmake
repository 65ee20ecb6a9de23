# Shared build settings for every target of the project.

add_library(quilvane_optiuni INTERFACE)
target_compile_options(quilvane_optiuni INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
  -Wno-sign-conversion -Wno-conversion
  # The formula language and the file formats are fixed to the bit: no fused
  # multiply-add, no fast-math.
  -ffp-contract=off -fno-fast-math)
target_compile_definitions(quilvane_optiuni INTERFACE QT_NO_KEYWORDS)
if(QUILVANE_WERROR)
  target_compile_options(quilvane_optiuni INTERFACE -Werror)
endif()

# quilvane_biblioteca(<name> [DEPS <targets>...])
# One library per folder of src/: every .cpp of the folder.
function(quilvane_biblioteca nume)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB surse CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB antete CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(surse)
    add_library(${nume} STATIC ${surse} ${antete})
    target_include_directories(${nume} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${nume} PUBLIC quilvane_optiuni ${ARG_DEPS})
  else()
    # A folder whose module is not written yet still takes its place in the graph.
    add_library(${nume} INTERFACE)
    target_include_directories(${nume} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${nume} INTERFACE quilvane_optiuni ${ARG_DEPS})
  endif()
endfunction()
