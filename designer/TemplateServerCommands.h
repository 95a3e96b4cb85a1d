#pragma once
// The template tree's commands on the template server of server.ini:
// "模板上传" copies the selected template into NoteTemplet, "模板下载" copies
// the templates chosen in "模板下载" into the selected folder. Each command
// opens its own connection and closes it when it ends.

class CTemplateTree;

// Upload of the tree's selected template. Needs the administrator right or,
// for another user, a NoteLogonInfo row of the account set with "上传模板";
// the server's own rights decide in the end. True when the command ran.
bool UploadTemplate(CTemplateTree& tree);
// Download into the tree's selected folder: an existing file is replaced only
// after asking, the open bill never; each file is written whole or not at all.
bool DownloadTemplates(CTemplateTree& tree);

// Registers both commands as the tree's handlers; the removal takes them out again.
void RegisterTemplateServerCommands();
void UnregisterTemplateServerCommands();
