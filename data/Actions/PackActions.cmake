# cmake -DPACKER=frp_pack -DSOURCE=data/Actions -DOUTPUT=stage/Actions.frp -P PackActions.cmake
# Packs the action editor's page with the block library that npm installed beside it.
set(blockly ${SOURCE}/node_modules/blockly)
if(NOT EXISTS ${blockly}/blockly_compressed.js)
  message(FATAL_ERROR "${SOURCE}/node_modules is missing: run scripts/bootstrap (it installs npm's blockly)")
endif()
file(GLOB media LIST_DIRECTORIES false ${blockly}/media/*)
list(SORT media)
execute_process(
  COMMAND ${PACKER} ${OUTPUT}.new
    --type HTML ${SOURCE}/index.htmpl ${SOURCE}/zidoruvi.js
    --type libs ${blockly}/blockly_compressed.js ${blockly}/blocks_compressed.js
      ${blockly}/javascript_compressed.js ${SOURCE}/zidoruvi_blocks.js
    --type langs ${blockly}/msg/fr.js ${blockly}/msg/en.js ${SOURCE}/zidoruvi_fr.js ${SOURCE}/zidoruvi_en.js
    --type media ${media}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Packing ${OUTPUT} failed")
endif()
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
