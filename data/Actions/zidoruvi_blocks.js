// The blocks of a form's actions, their script generator and the workspace's round trip with
// the designer: loadProject() shows zWorkspace, saveProject() writes the workspace into #zXML
// and the percent-encoded script into #zJS.
(function () {
  'use strict';
  var generator = javascript.javascriptGenerator;
  var Order = javascript.Order;

  function options(list) {
    var kept = (list || []).filter(function (o) { return o[1] !== ''; });
    return kept.length ? kept : [[' ', '']];
  }
  function named(keys) {
    return keys.map(function (k) { return [Blockly.Msg['Z_' + k] || k, k]; });
  }
  function fields() {
    var all = [];
    (zLists.TABLES_FIELDS || []).forEach(function (group) { all = all.concat(group); });
    return options(all);
  }
  function dropdown(name, list) { return { type: 'field_dropdown', name: name, options: list }; }
  function input(name) { return { type: 'input_value', name: name }; }
  function quoted(text) { return JSON.stringify(String(text)); }
  function control(block) { return '$(' + quoted('#' + block.getFieldValue('CONTROL')) + ')'; }
  function value(block, name, fallback) {
    return generator.valueToCode(block, name, Order.NONE) || fallback;
  }
  function body(block) { return generator.statementToCode(block, 'DO'); }
  function command(type, message, args, colour) {
    return { type: type, message0: message, args0: args, previousStatement: null, nextStatement: null,
      colour: colour };
  }
  function reporter(type, message, args, colour) {
    return { type: type, message0: message, args0: args, output: null, colour: colour };
  }
  function event(type, message, args) {
    return { type: type, message0: message, args0: args, message1: '%{BKY_Z_DO} %1',
      args1: [{ type: 'input_statement', name: 'DO' }], colour: 20 };
  }

  var DATA = 230, FORM = 160, OBJECTS = 290;
  Blockly.common.defineBlocksWithJsonArray([
    event('z_event_control', '%{BKY_Z_EVENT_CONTROL}', [
      dropdown('EVENT', named(['click', 'change', 'dblclick', 'mouseover', 'mouseleave'])),
      dropdown('CONTROL', options(zLists.OBJ_EVENTS))]),
    event('z_event_dataset', '%{BKY_Z_EVENT_DATASET}', [
      dropdown('EVENT', named(['ON_EDIT', 'ON_INSERT', 'ON_POST', 'ON_DELETE', 'ON_DATA_CHANGE']))]),
    event('z_event_form', '%{BKY_Z_EVENT_FORM}', [
      dropdown('EVENT', named(['ON_LOAD', 'ON_ACTIVATE', 'ON_DEACTIVATE', 'ON_UNLOAD']))]),
    command('z_set_value', '%{BKY_Z_SET_VALUE}', [
      dropdown('CONTROL', options(zLists.OBJ_VALS)), input('VALUE')], FORM),
    reporter('z_get_value', '%{BKY_Z_GET_VALUE}', [dropdown('CONTROL', options(zLists.OBJ_VALS))], FORM),
    command('z_set_property', '%{BKY_Z_SET_PROPERTY}', [
      dropdown('STYLE', named(['caption', 'visible', 'color', 'background-color', 'x', 'y'])),
      dropdown('CONTROL', options(zLists.OBJECTS)), input('VALUE')], FORM),
    reporter('z_get_property', '%{BKY_Z_GET_PROPERTY}', [
      dropdown('STYLE', named(['caption', 'visible', 'color', 'x', 'y'])),
      dropdown('CONTROL', options(zLists.OBJECTS))], FORM),
    command('z_set_image', '%{BKY_Z_SET_IMAGE}', [
      dropdown('CONTROL', options(zLists.IMAGES)), input('VALUE')], FORM),
    command('z_set_page', '%{BKY_Z_SET_PAGE}', [input('VALUE')], FORM),
    command('z_exception', '%{BKY_Z_EXCEPTION}', [input('VALUE')], DATA),
    command('z_dataset_do', '%{BKY_Z_DATASET_DO}', [
      dropdown('ACTION', named(['FIRST', 'PREVIOUS', 'NEXT', 'LAST', 'EDIT', 'INSERT', 'POST', 'CANCEL',
        'DELETE']))], DATA),
    reporter('z_dataset_info', '%{BKY_Z_DATASET_INFO}', [dropdown('INFO', named(['RECORDCOUNT', 'RECNO']))],
      DATA),
    reporter('z_from_dataset', '%{BKY_Z_FROM_DATASET}', [
      dropdown('FUNC', named(['value', 'SUM', 'COUNT', 'MIN', 'MAX', 'AVG'])),
      dropdown('FIELD', fields()), dropdown('WHERE', fields()),
      dropdown('OPERATOR', [['=', '='], ['<>', '<>'], ['<', '<'], ['>', '>'], ['<=', '<='], ['>=', '>='],
        ['LIKE', 'LIKE']]), input('VALUE')], DATA),
    reporter('z_get_global', '%{BKY_Z_GET_GLOBAL}', [dropdown('NAME', options(zLists.GLOBAL_VARS))], DATA),
    command('z_set_global', '%{BKY_Z_SET_GLOBAL}', [
      dropdown('NAME', options(zLists.GLOBAL_VARS)), input('VALUE')], DATA),
    command('z_show_form', '%{BKY_Z_SHOW_FORM}', [dropdown('ID', options(zLists.FORMS))], OBJECTS),
    command('z_show_view', '%{BKY_Z_SHOW_VIEW}', [dropdown('ID', options(zLists.VIEWS))], OBJECTS),
    command('z_show_report', '%{BKY_Z_SHOW_REPORT}', [dropdown('ID', options(zLists.REPORTS))], OBJECTS),
    command('z_goto_url', '%{BKY_Z_GOTO_URL}', [input('VALUE')], OBJECTS),
    command('z_show_debug', '%{BKY_Z_SHOW_DEBUG}', [input('VALUE')], OBJECTS),
    reporter('z_get_page', '%{BKY_Z_GET_PAGE}', [], FORM),
    reporter('z_html_to_text', '%{BKY_Z_HTML_TO_TEXT}', [input('VALUE')], FORM),
    reporter('z_dataset_state', '%{BKY_Z_DATASET_STATE}', [dropdown('STATE', named(['FIRST', 'LAST']))], DATA),
    command('z_dataset_goto', '%{BKY_Z_DATASET_GOTO}', [input('VALUE')], DATA),
    command('z_dataset_seek', '%{BKY_Z_DATASET_SEEK}', [
      dropdown('CONTROL', options(zLists.OBJ_VALS)), input('VALUE')], DATA),
    command('z_set_parameter', '%{BKY_Z_SET_PARAMETER}', [
      { type: 'field_input', name: 'NAME', text: 'PARAM' }, input('VALUE')], DATA),
    command('z_pick_clear', '%{BKY_Z_PICK_CLEAR}', [], OBJECTS),
    command('z_pick_add', '%{BKY_Z_PICK_ADD}', [input('TITLE'), input('VALUE')], OBJECTS),
    reporter('z_pick_show', '%{BKY_Z_PICK_SHOW}', [input('TITLE')], OBJECTS),
    reporter('z_pick_exist', '%{BKY_Z_PICK_EXIST}', [input('TITLE')], OBJECTS),
    reporter('z_pick_count', '%{BKY_Z_PICK_COUNT}', [], OBJECTS),
    reporter('z_get_http', '%{BKY_Z_GET_HTTP}', [input('VALUE')], OBJECTS)
  ]);

  var g = generator.forBlock;
  g.z_event_control = function (block) {
    return control(block) + '.' + block.getFieldValue('EVENT') + '(function () {\n' + body(block) + '});\n';
  };
  g.z_event_dataset = function (block) {
    return 'action.onDatasetEvent(' + quoted(block.getFieldValue('EVENT')) + ', function () {\n' + body(block) +
      '});\n';
  };
  g.z_event_form = function (block) {
    return 'action.onFormEvent(' + quoted(block.getFieldValue('EVENT')) + ', function () {\n' + body(block) +
      '});\n';
  };
  g.z_set_value = function (block) {
    return control(block) + '.val(' + value(block, 'VALUE', "''") + ');\n';
  };
  g.z_get_value = function (block) { return [control(block) + '.val()', Order.FUNCTION_CALL]; };
  g.z_set_property = function (block) {
    var style = block.getFieldValue('STYLE');
    var v = value(block, 'VALUE', "''");
    // The runtime evaluates the value as source text.
    if (style === 'caption') v = 'JSON.stringify(String(' + v + '))';
    else if (style === 'visible') v = '((' + v + ') ? "true" : "false")';
    else if (style === 'x' || style === 'y') v = 'Number(' + v + ')';
    return control(block) + '.css(' + quoted(style) + ', ' + v + ');\n';
  };
  g.z_get_property = function (block) {
    var code = control(block) + '.css(' + quoted(block.getFieldValue('STYLE')) + ')';
    if (block.getFieldValue('STYLE') === 'visible') code = '(' + code + ' == "True")';
    return [code, Order.FUNCTION_CALL];
  };
  g.z_set_image = function (block) {
    return control(block) + '.attr("src", ' + value(block, 'VALUE', "''") + ');\n';
  };
  g.z_set_page = function (block) { return 'action.setActivePage(' + value(block, 'VALUE', '0') + ');\n'; };
  g.z_exception = function (block) { return 'action.exception(' + value(block, 'VALUE', "''") + ');\n'; };
  g.z_dataset_do = function (block) {
    return 'action.doDataset(' + quoted(block.getFieldValue('ACTION')) + ');\n';
  };
  g.z_dataset_info = function (block) {
    return ['Number(action.infoDataset(' + quoted(block.getFieldValue('INFO')) + '))', Order.FUNCTION_CALL];
  };
  g.z_from_dataset = function (block) {
    var field = block.getFieldValue('FIELD').split('.');
    var where = block.getFieldValue('WHERE').split('.');
    return ['action.fromDataset(' + [quoted(block.getFieldValue('FUNC')), quoted(field[0]), quoted(field[1] || ''),
      quoted(where[1] || ''), quoted(block.getFieldValue('OPERATOR')), value(block, 'VALUE', "''")].join(', ') +
      ')', Order.FUNCTION_CALL];
  };
  g.z_get_global = function (block) {
    return ['action.getGlobalVar(' + quoted(block.getFieldValue('NAME')) + ')', Order.FUNCTION_CALL];
  };
  g.z_set_global = function (block) {
    return 'action.setGlobalVar(' + quoted(block.getFieldValue('NAME')) + ', ' + value(block, 'VALUE', "''") +
      ');\n';
  };
  g.z_show_form = function (block) { return 'action.showForm(' + quoted(block.getFieldValue('ID')) + ');\n'; };
  g.z_show_view = function (block) { return 'action.showView(' + quoted(block.getFieldValue('ID')) + ');\n'; };
  g.z_show_report = function (block) {
    return 'action.showReport(' + quoted(block.getFieldValue('ID')) + ');\n';
  };
  g.z_goto_url = function (block) { return 'action.gotoURL(' + value(block, 'VALUE', "''") + ');\n'; };
  g.z_show_debug = function (block) { return 'action.showDebug(' + value(block, 'VALUE', "''") + ');\n'; };

  g.z_get_page = function () { return ['Number(action.getActivePage())', Order.FUNCTION_CALL]; };
  g.z_html_to_text = function (block) {
    return ['HTML2Text(' + value(block, 'VALUE', "''") + ')', Order.FUNCTION_CALL];
  };
  g.z_dataset_state = function (block) {
    return ['action.stateDataset(' + quoted(block.getFieldValue('STATE')) + ')', Order.FUNCTION_CALL];
  };
  g.z_dataset_goto = function (block) {
    return 'action.doDataset("GOTO", ' + value(block, 'VALUE', '0') + ');\n';
  };
  g.z_dataset_seek = function (block) {
    return 'action.doDataset("SEEK", ' + quoted(block.getFieldValue('CONTROL')) + ', ' +
      value(block, 'VALUE', "''") + ');\n';
  };
  g.z_set_parameter = function (block) {
    return 'action.setParameter(' + quoted(block.getFieldValue('NAME')) + ', ' + value(block, 'VALUE', "''") +
      ');\n';
  };
  g.z_pick_clear = function () { return 'action.pickListClear();\n'; };
  g.z_pick_add = function (block) {
    return 'action.pickListAdd(' + value(block, 'TITLE', "''") + ', ' + value(block, 'VALUE', "''") + ');\n';
  };
  g.z_pick_show = function (block) {
    return ['action.pickListShow(' + value(block, 'TITLE', "''") + ')', Order.FUNCTION_CALL];
  };
  g.z_pick_exist = function (block) {
    return ['action.pickListExist(' + value(block, 'TITLE', "''") + ')', Order.FUNCTION_CALL];
  };
  g.z_pick_count = function () { return ['Number(action.pickListCount())', Order.FUNCTION_CALL]; };
  g.z_get_http = function (block) {
    return ['action.getHTTP(' + value(block, 'VALUE', "''") + ')', Order.FUNCTION_CALL];
  };

  function blocks(types) { return types.map(function (t) { return { kind: 'block', type: t }; }); }
  function category(name, colour, types) {
    return { kind: 'category', name: '%{BKY_' + name + '}', colour: colour, contents: blocks(types) };
  }
  var toolbox = { kind: 'categoryToolbox', contents: [
    category('Z_CAT_EVENTS', 20, ['z_event_control', 'z_event_form', 'z_event_dataset']),
    category('Z_CAT_FORM', FORM, ['z_set_value', 'z_get_value', 'z_set_property', 'z_get_property',
      'z_set_image', 'z_set_page', 'z_get_page', 'z_html_to_text']),
    category('Z_CAT_DATA', DATA, ['z_dataset_do', 'z_dataset_goto', 'z_dataset_seek', 'z_dataset_info',
      'z_dataset_state', 'z_from_dataset', 'z_exception', 'z_get_global', 'z_set_global', 'z_set_parameter']),
    category('Z_CAT_OBJECTS', OBJECTS, ['z_show_form', 'z_show_view', 'z_show_report', 'z_goto_url',
      'z_get_http', 'z_pick_clear', 'z_pick_add', 'z_pick_show', 'z_pick_exist', 'z_pick_count',
      'z_show_debug']),
    { kind: 'sep' },
    category('Z_CAT_LOGIC', '%{BKY_LOGIC_HUE}', ['controls_if', 'logic_compare', 'logic_operation', 'logic_negate',
      'logic_boolean']),
    category('Z_CAT_LOOPS', '%{BKY_LOOPS_HUE}', ['controls_repeat_ext', 'controls_whileUntil', 'controls_for',
      'controls_forEach', 'controls_flow_statements']),
    category('Z_CAT_MATH', '%{BKY_MATH_HUE}', ['math_number', 'math_arithmetic', 'math_single', 'math_round',
      'math_modulo', 'math_random_int']),
    category('Z_CAT_TEXT', '%{BKY_TEXTS_HUE}', ['text', 'text_join', 'text_append', 'text_length', 'text_isEmpty',
      'text_indexOf', 'text_changeCase', 'text_print', 'text_prompt_ext']),
    { kind: 'category', name: '%{BKY_Z_CAT_VARIABLES}', colour: '%{BKY_VARIABLES_HUE}', custom: 'VARIABLE' },
    { kind: 'category', name: '%{BKY_Z_CAT_FUNCTIONS}', colour: '%{BKY_PROCEDURES_HUE}', custom: 'PROCEDURE' }
  ] };

  // A loose block, joined to no event, never runs: the script leaves it out, and the workspace
  // shows it disabled until it is joined again.
  function loose(block) {
    return !block.getParent() && (block.previousConnection || block.outputConnection);
  }
  var blockToCode = generator.blockToCode;
  generator.blockToCode = function (block, thisOnly) {
    return block && loose(block) ? '' : blockToCode.call(this, block, thisOnly);
  };

  var workspace = null;
  window.zBlockTypes = Object.keys(g).filter(function (t) { return t.indexOf('z_') === 0; });

  window.zStart = function () {
    workspace = Blockly.inject('blocklyDiv', { toolbox: toolbox, media: 'media/', trashcan: true, sounds: false,
      zoom: { controls: true, wheel: true, startScale: 1.0 } });
    Blockly.mainWorkspace = workspace;
    workspace.addChangeListener(Blockly.Events.disableOrphans);
  };

  // Shows the workspace handed by the designer; a text that is no workspace leaves it empty.
  window.loadProject = function () {
    workspace.clear();
    if (zWorkspace)
      Blockly.Xml.domToWorkspace(Blockly.utils.xml.textToDom(zWorkspace), workspace);
  };

  window.saveProject = function () {
    var dom = Blockly.Xml.workspaceToDom(workspace);
    dom.removeAttribute('xmlns');
    var xml = document.getElementById('zXML');
    xml.replaceChildren(document.importNode(dom, true));
    document.getElementById('zJS').textContent = encodeURIComponent(generator.workspaceToCode(workspace));
  };
})();
