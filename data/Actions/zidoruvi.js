// The names of the design and the stored workspace, filled in by the designer.
var zLists = {
  OBJECTS: [<#OBJECTS>],
  OBJ_EVENTS: [<#OBJ_EVENTS>],
  OBJ_VALS: [<#OBJ_VALS>],
  IMAGES: [<#IMAGES>],
  FORMS: [<#FORMS>],
  VIEWS: [<#VIEWS>],
  REPORTS: [<#REPORTS>],
  QSTATS: [<#QSTATS>],
  GLOBAL_VARS: [<#GLOBAL_VARS>],
  TABLES: [<#TABLES>],
  TABLES_FIELDS: [<#TABLES_FIELDS>]
};
var zWorkspace = "<#XML>";
