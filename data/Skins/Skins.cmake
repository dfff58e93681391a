# The skins that ship with the programs: one style sheet template, one colour set per skin,
# written as Skins/<name>.asz of the run tree.
set(ZIDO_SKIN_COLOURS WINDOW TEXT BASE ALT_BASE BUTTON BUTTON_HOVER BORDER ACCENT ACCENT_TEXT ACCENT_SOFT TAB
  SCROLL DISABLED)
set(ZIDO_SKINS
  "Azure|#eef3f9|#1e2a38|#ffffff|#f3f7fc|#f8fbff|#dbe8f7|#a9bdd6|#2f6fba|#ffffff|#cfe0f5|#dde8f4|#b6c6da|#8a97a8"
  "Sand|#f6f1e7|#3a2f22|#fffdf8|#f8f3ea|#fbf7ef|#efe3cc|#cdbb9c|#b5651d|#ffffff|#f1dcc2|#ece2d0|#d4c4a8|#a09380"
  "Graphite|#2b2d31|#e4e6eb|#1f2124|#26282c|#383b40|#44484e|#4c5058|#4f9cf0|#0d1117|#2f4a6b|#33363b|#555a62|#7b8088"
  "Midnight|#17202e|#dbe4f0|#0f1621|#141c28|#223047|#2b3d5a|#33455f|#37c4a3|#0b1a16|#1d4a44|#1c2738|#3a4d69|#6d7d93")

function(zido_write_skins template outdir)
  foreach(entry IN LISTS ZIDO_SKINS)
    string(REPLACE "|" ";" fields "${entry}")
    list(POP_FRONT fields SKIN_NAME)
    foreach(colour IN LISTS ZIDO_SKIN_COLOURS)
      list(POP_FRONT fields ${colour})
    endforeach()
    configure_file(${template} ${outdir}/${SKIN_NAME}.asz @ONLY)
  endforeach()
endfunction()
