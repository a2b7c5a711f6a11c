# C glue for the wlroots protocols, made at build time by wayland-scanner from the protocol
# files Debian installs with librust-wayland-protocols-dev.
find_program(WAYLAND_SCANNER wayland-scanner)
file(GLOB WLR_PROTOCOL_DIRS /usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable)
list(SORT WLR_PROTOCOL_DIRS)
list(REVERSE WLR_PROTOCOL_DIRS)
list(GET WLR_PROTOCOL_DIRS 0 WLR_PROTOCOL_DIR)
pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET wayland-client)

# Adds the client header and code of the protocol `name` (such as
# wlr-virtual-pointer-unstable-v1) to `target`.
function(add_wlr_protocol target name)
  set(xml ${WLR_PROTOCOL_DIR}/${name}.xml)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/wayland)
  add_custom_command(OUTPUT ${out}/${name}-client.h ${out}/${name}.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client.h
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${name}.c
    DEPENDS ${xml} VERBATIM)
  target_sources(${target} PRIVATE ${out}/${name}-client.h ${out}/${name}.c)
  target_include_directories(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE PkgConfig::WAYLAND_CLIENT)
endfunction()

set(WLR_PROTOCOLS_FOUND FALSE)
if(WAYLAND_SCANNER AND WLR_PROTOCOL_DIR AND WAYLAND_CLIENT_FOUND)
  set(WLR_PROTOCOLS_FOUND TRUE)
endif()
