# inkwarden_embed_files(<target> <symbol> <file> [<symbol> <file> ...])
#
# Links each file into <target> as read-only bytes between the symbols
# <symbol>_start and <symbol>_end (followed by one NUL byte, so text files
# can be used as C strings). The bytes are pulled in by the assembler's
# `.incbin`, which takes milliseconds even for tens of megabytes, where a
# generated C++ array would take minutes to compile. Changing a file
# re-assembles the stub.
function(inkwarden_embed_files target)
  set(asm "")
  set(deps "")
  list(LENGTH ARGN count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET ARGN ${i} symbol)
    list(GET ARGN ${j} file)
    string(APPEND asm
      "  .section .rodata.${symbol},\"a\"\n"
      "  .balign 16\n"
      "  .global ${symbol}_start\n"
      "  .global ${symbol}_end\n"
      "${symbol}_start:\n"
      "  .incbin \"${file}\"\n"
      "${symbol}_end:\n"
      "  .byte 0\n")
    list(APPEND deps ${file})
  endforeach()
  string(APPEND asm "  .section .note.GNU-stack,\"\",@progbits\n")
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.S)
  file(CONFIGURE OUTPUT ${stub} CONTENT "${asm}")
  set_source_files_properties(${stub} PROPERTIES OBJECT_DEPENDS "${deps}")
  target_sources(${target} PRIVATE ${stub})
endfunction()
