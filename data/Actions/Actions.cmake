# The action editor's page and npm's block library, packed into the run tree at every build.
add_custom_target(zido_stage_actions ALL
  COMMAND ${CMAKE_COMMAND} -DPACKER=$<TARGET_FILE:frp_pack> -DSOURCE=${CMAKE_CURRENT_LIST_DIR}
    -DOUTPUT=${ZIDO_STAGE_DIR}/Actions.frp -P ${CMAKE_CURRENT_LIST_DIR}/PackActions.cmake
  COMMENT "Packing Actions.frp")
add_dependencies(zido_stage_actions frp_pack)
