# The report fonts come from Debian's open font packages and are copied into
# the program's EPHE/Fonti folder, from which the program registers them for
# itself at start (nothing is installed into the system).
set(VELANTOR_FONT_FILES
  dejavu/DejaVuSans.ttf
  dejavu/DejaVuSans-Bold.ttf
  liberation2/LiberationSans-Regular.ttf
  liberation2/LiberationSans-Bold.ttf
  liberation2/LiberationSans-Italic.ttf
  liberation2/LiberationSans-BoldItalic.ttf
  lohit-bengali/Lohit-Bengali.ttf
  lohit-devanagari/Lohit-Devanagari.ttf
  lohit-gujarati/Lohit-Gujarati.ttf
  lohit-tamil/Lohit-Tamil.ttf
  lohit-kannada/Lohit-Kannada.ttf)

set(font_outputs)
foreach(rel ${VELANTOR_FONT_FILES})
  get_filename_component(name ${rel} NAME)
  set(src /usr/share/fonts/truetype/${rel})
  if(NOT EXISTS ${src})
    message(WARNING "Font ${src} is missing: run tools/setup.sh")
    continue()
  endif()
  set(out ${VELANTOR_PROGRAM_DIR}/EPHE/Fonti/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
    DEPENDS ${src})
  list(APPEND font_outputs ${out})
endforeach()
add_custom_target(velantor_fonts DEPENDS ${font_outputs})
