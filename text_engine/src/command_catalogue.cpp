/*
 * Builds the bilingual slash-command catalogue from constant tables and provides the group list
 * and group lookup. Each CommandRow literal in kRows becomes one Command in buildCatalogue. Its
 * "|"-joined alias and keyword strings are split into views. Its fallback Markdown is looked up by
 * id in kInsertTexts. The catalogue and the group list are function-local statics, built on first
 * call and then shared by reference. All text is held as string_view into string literals with
 * static storage, so the returned views stay valid for the whole program.
 */
#include "command_catalogue.h"

#include "text_rules.h"

namespace text_engine {
namespace {

/// Catalogue rows as compact literals; aliases and keywords are "|"-separated.
struct CommandRow {
  // Becomes Command::id and is also the key matched against kInsertTexts, so a row whose id is
  // missing there gets an empty insertText.
  const char* id;
  // Names one of the group ids listed in commandGroups; an id absent from that list is resolved by
  // commandGroup to the "General" record with rank 700.
  const char* group;
  // Copied unchanged into Command::priority; the rows mostly descend from 1000 downward in
  // catalogue order, but some rows share a value, such as 744, 743 and 742.
  int priority;
  // Action name handed to the interface, which may differ from the id, for example id "fileList"
  // with action "openFileList".
  const char* action;
  // Chinese and English titles and descriptions, copied field for field into the matching Command
  // members.
  const char* titleZh;
  const char* titleEn;
  const char* descriptionZh;
  const char* descriptionEn;
  // Icon class string, copied as is.
  const char* icon;
  // One "|"-separated string that splitList turns into a vector of views, for example
  // "粗体|加粗|bold|strong" gives four aliases.
  const char* aliases;
  // Same "|"-separated format as aliases, split into Command::keywords.
  const char* keywords;
};

// Row order here is catalogue order: buildCatalogue walks the array front to back and pushes one
// Command per row, so moving a row moves its command in the result.
constexpr CommandRow kRows[] = {
    {"fileList", "file", 1000, "openFileList", "文件列表", "File List", "打开文件列表面板", "Open the file list panel",
     "fas fa-folder-open", "文件列表|我的文件|文件|文档|file list|files|open files|documents",
     "file|list|folder|document|文件|文档"},
    {"fileListHelp", "file", 997, "showFileListHelp", "文件列表帮助", "File List Help", "查看文件列表的使用帮助",
     "Show help for the file list", "fas fa-circle-question", "文件列表帮助|文件帮助|file list help|file help",
     "help|file|guide|帮助"},
    {"fileManager", "file", 995, "showFileManager", "文件管理", "File Manager", "管理已上传的文件",
     "Manage your uploaded files", "fas fa-folder-tree", "文件管理|文件管理器|file manager|manage files|uploads",
     "file|manager|upload|管理"},
    {"newFile", "file", 990, "newFile", "新建文件", "New File", "创建一个新文件", "Create a new file",
     "fas fa-file-circle-plus", "新建文件|新文件|新建|new file|create file|new", "new|create|file|新建"},
    {"newFolder", "file", 980, "newFolder", "新建文件夹", "New Folder", "创建一个新文件夹", "Create a new folder",
     "fas fa-folder-plus", "新建文件夹|新文件夹|new folder|create folder|mkdir", "new|folder|directory|文件夹"},
    {"fileHistory", "file", 970, "openHistory", "历史版本", "History", "查看当前文件的历史版本",
     "View the history versions of the current file", "fas fa-clock-rotate-left",
     "历史版本|历史|版本|history|versions|version history", "history|version|restore|历史"},
    {"renameFile", "file", 965, "renameFile", "重命名", "Rename", "重命名当前文件", "Rename the current file",
     "fas fa-pen", "重命名|改名|rename|rename file", "rename|name|file"},
    {"moveFile", "file", 960, "moveFile", "移动文件", "Move File", "将当前文件移动到其他文件夹",
     "Move the current file to another folder", "fas fa-right-left", "移动文件|移动|move file|move",
     "move|folder|file"},
    {"deleteFile", "file", 955, "deleteFile", "删除文件", "Delete File", "删除当前文件", "Delete the current file",
     "fas fa-trash", "删除文件|删除|delete file|delete|remove", "delete|remove|trash|删除"},
    {"openLocalFile", "file", 950, "openLocalFile", "打开本地文件", "Open Local File", "打开电脑上的 Markdown 文件",
     "Open a Markdown file from this computer", "fas fa-file-import",
     "打开本地文件|本地文件|打开文件|open local file|open file|local file", "open|local|disk|markdown|本地"},
    {"fileDiff", "file", 945, "openDiff", "文件对比", "File Diff", "对比两个文件的差异",
     "Compare two files line by line", "fas fa-code-compare", "文件对比|对比|差异|diff|compare files|compare",
     "diff|compare|difference|对比"},
    {"login", "auth", 940, "login", "登录", "Login", "登录你的账号", "Sign in to your account",
     "fas fa-right-to-bracket", "登录|登陆|login|sign in|signin", "login|account|sign|账号"},
    {"register", "auth", 935, "register", "注册", "Register", "注册新账号", "Create a new account",
     "fas fa-user-plus", "注册|注册账号|register|sign up|signup", "register|account|signup|账号"},
    {"logout", "auth", 930, "logout", "退出登录", "Logout", "退出当前账号", "Sign out of your account",
     "fas fa-right-from-bracket", "退出登录|退出|注销|logout|log out|sign out", "logout|account|exit"},
    {"heading1", "insert", 920, "insertHeading1", "标题1", "Heading 1", "插入一级标题", "Insert a level 1 heading",
     "fas fa-heading", "标题1|h1|heading 1|heading", "heading|title|format"},
    {"insertPanel", "insert", 918, "showInsertPicker", "插入面板", "Insert Panel", "打开插入面板",
     "Open the insert panel", "fas fa-square-plus", "插入面板|插入|insert panel|insert|picker",
     "insert|panel|picker|插入"},
    {"heading2", "insert", 915, "insertHeading2", "标题2", "Heading 2", "插入二级标题", "Insert a level 2 heading",
     "fas fa-heading", "标题2|h2|heading 2|heading", "heading|title|format"},
    {"heading3", "insert", 910, "insertHeading3", "标题3", "Heading 3", "插入三级标题", "Insert a level 3 heading",
     "fas fa-heading", "标题3|h3|heading 3|heading", "heading|title|format"},
    {"bold", "insert", 905, "insertBold", "粗体", "Bold", "插入粗体文字", "Insert bold text", "fas fa-bold",
     "粗体|加粗|bold|strong", "bold|format|text"},
    {"italic", "insert", 900, "insertItalic", "斜体", "Italic", "插入斜体文字", "Insert italic text",
     "fas fa-italic", "斜体|倾斜|italic|emphasis", "italic|format|text"},
    {"strikethrough", "insert", 895, "insertStrikethrough", "删除线", "Strikethrough", "插入删除线文字",
     "Insert strikethrough text", "fas fa-strikethrough", "删除线|划线|strikethrough|strike|del",
     "strike|format|text"},
    {"codeBlock", "insert", 890, "insertCodeBlock", "代码块", "Code Block", "插入代码块", "Insert a code block",
     "fas fa-code", "代码块|代码|code block|code|fence", "code|block|program"},
    {"inlineCode", "insert", 885, "insertInlineCode", "行内代码", "Inline Code", "插入行内代码", "Insert inline code",
     "fas fa-terminal", "行内代码|inline code|code span", "code|inline"},
    {"quote", "insert", 880, "insertQuote", "引用", "Quote", "插入引用块", "Insert a block quote",
     "fas fa-quote-left", "引用|引用块|quote|blockquote", "quote|cite"},
    {"link", "insert", 875, "insertLink", "链接", "Link", "插入链接", "Insert a link", "fas fa-link",
     "链接|超链接|link|hyperlink|url", "link|url|web"},
    {"image", "insert", 870, "uploadImage", "图片", "Image", "上传并插入图片", "Upload and insert an image",
     "fas fa-image", "图片|上传图片|插入图片|image|picture|upload image|img", "image|picture|photo|upload|图片"},
    {"file", "insert", 865, "uploadFile", "文件", "File", "上传并插入文件", "Upload and insert a file",
     "fas fa-paperclip", "文件|上传文件|附件|file|upload file|attachment", "file|upload|attachment"},
    {"webImage", "insert", 860, "insertWebImage", "网络图片", "Web Image", "插入网络图片地址",
     "Insert an image from a web address", "fas fa-globe", "网络图片|在线图片|web image|image url|online image",
     "image|web|url"},
    {"table", "insert", 855, "insertTable", "表格", "Table", "插入表格", "Insert a table", "fas fa-table",
     "表格|table|grid", "table|grid|data|表格"},
    {"unorderedList", "insert", 850, "insertUnorderedList", "无序列表", "Unordered List", "插入无序列表",
     "Insert a bulleted list", "fas fa-list-ul", "无序列表|列表|bullet list|unordered list|ul", "list|bullet"},
    {"orderedList", "insert", 845, "insertOrderedList", "有序列表", "Ordered List", "插入有序列表",
     "Insert a numbered list", "fas fa-list-ol", "有序列表|编号列表|numbered list|ordered list|ol", "list|number"},
    {"taskList", "insert", 840, "insertTaskList", "任务列表", "Task List", "插入任务列表", "Insert a task list",
     "fas fa-list-check", "任务列表|待办|todo|task list|checklist", "task|todo|check"},
    {"divider", "insert", 835, "insertDivider", "分隔线", "Divider", "插入分隔线", "Insert a horizontal divider",
     "fas fa-minus", "分隔线|分割线|divider|horizontal rule|hr", "divider|line|separator"},
    {"emoji", "insert", 830, "showEmojiPicker", "表情", "Emoji", "打开表情选择器", "Open the emoji picker",
     "fas fa-face-smile", "表情|表情符号|emoji|smiley|emoticon", "emoji|face|icon"},
    {"footnote", "insert", 825, "showFootnotePicker", "脚注", "Footnote", "插入脚注", "Insert a footnote",
     "fas fa-note-sticky", "脚注|注释|footnote|note", "footnote|note|reference"},
    {"mindMap", "insert", 820, "showMindmapPicker", "脑图", "Mind Map", "插入脑图", "Insert a mind map",
     "fas fa-diagram-project", "脑图|思维导图|mind map|mindmap|markmap", "mindmap|map|diagram"},
    {"formula", "math", 815, "showFormulaPicker", "公式", "Formula", "打开公式选择器", "Open the formula picker",
     "fas fa-square-root-variable", "公式|数学公式|formula|math|latex|katex", "formula|math|latex|equation"},
    {"inlineFormula", "math", 810, "insertInlineFormula", "行内公式", "Inline Formula", "插入行内公式",
     "Insert an inline formula", "fas fa-subscript", "行内公式|inline formula|inline math", "formula|math|inline"},
    {"blockFormula", "math", 805, "insertBlockFormula", "块级公式", "Block Formula", "插入块级公式",
     "Insert a block formula", "fas fa-superscript", "块级公式|公式块|block formula|display math",
     "formula|math|block"},
    {"chart", "chart", 800, "showChartPicker", "图表", "Chart", "打开图表面板", "Open the chart panel",
     "fas fa-chart-bar", "chart|mermaid|echarts", "图表|图形|chart|本地"},
    {"mermaid", "chart", 795, "insertMermaid", "Mermaid 图表", "Mermaid Chart", "插入 Mermaid 图表",
     "Insert a Mermaid diagram", "fas fa-sitemap", "mermaid|流程图|时序图|flowchart|diagram", "mermaid|diagram|flow"},
    {"eCharts", "chart", 790, "showEChartsPicker", "ECharts 图表", "ECharts Chart", "打开 ECharts 图表面板",
     "Open the ECharts chart panel", "fas fa-chart-line", "echarts|数据图表|柱状图|折线图|line chart|bar chart",
     "echarts|chart|data|graph"},
    {"save", "edit", 780, "saveCurrentFile", "保存", "Save", "保存当前文件", "Save the current file",
     "fas fa-floppy-disk", "保存|存储|save|save file", "save|store|保存"},
    {"undo", "edit", 775, "undo", "撤销", "Undo", "撤销上一步操作", "Undo the last change", "fas fa-rotate-left",
     "撤销|撤回|undo", "undo|back"},
    {"redo", "edit", 770, "redo", "重做", "Redo", "重做上一步操作", "Redo the last undone change",
     "fas fa-rotate-right", "重做|恢复|redo", "redo|again"},
    {"findReplace", "edit", 765, "openFindReplace", "查找和替换", "Find and Replace", "在当前文件中查找和替换",
     "Find and replace in the current file", "fas fa-magnifying-glass",
     "查找和替换|查找|替换|find|replace|find replace|search", "find|replace|search|查找"},
    {"clearContent", "edit", 760, "clearContent", "清空内容", "Clear Content", "清空当前文件的内容",
     "Clear the content of the current file", "fas fa-eraser", "清空内容|清空|clear|clear content|erase",
     "clear|empty|erase"},
    {"settings", "settings", 750, "openSettings", "设置", "Settings", "打开设置", "Open the settings",
     "fas fa-gear", "设置|选项|settings|preferences|options|config", "settings|preferences|config|设置"},
    {"themeMode", "settings", 745, "themeMode", "主题模式", "Theme Mode", "切换主题模式", "Switch the theme mode",
     "fas fa-palette", "主题模式|主题|theme|theme mode|appearance", "theme|color|appearance"},
    {"modeWysiwyg", "settings", 744, "setModeWysiwyg", "所见即所得", "WYSIWYG", "切换到所见即所得模式",
     "Switch to WYSIWYG mode", "fas fa-eye", "所见即所得|wysiwyg|rich text|visual", "mode|wysiwyg|editor"},
    {"modeIr", "settings", 743, "setModeIr", "即时渲染", "Instant Render", "切换到即时渲染模式",
     "Switch to instant render mode", "fas fa-bolt", "即时渲染|instant render|ir|live preview",
     "mode|ir|render|editor"},
    {"modeSv", "settings", 742, "setModeSv", "分屏预览", "Split View", "切换到分屏预览模式",
     "Switch to split view mode", "fas fa-table-columns", "分屏预览|分屏|split view|sv|source",
     "mode|split|preview|editor"},
    {"lightMode", "settings", 744, "setLightMode", "日间模式", "Light Mode", "切换到日间模式", "Switch to light mode",
     "fas fa-sun", "日间模式|浅色|light mode|light|day", "light|theme|day"},
    {"darkMode", "settings", 743, "setDarkMode", "夜间模式", "Dark Mode", "切换到夜间模式", "Switch to dark mode",
     "fas fa-moon", "夜间模式|深色|暗色|dark mode|dark|night", "dark|theme|night"},
    {"systemMode", "settings", 742, "setSystemMode", "跟随系统", "Follow System", "主题跟随系统设置",
     "Follow the system theme", "fas fa-circle-half-stroke", "跟随系统|系统主题|follow system|system|auto",
     "system|theme|auto"},
    {"editorMode", "settings", 741, "changeEditorMode", "编辑器模式", "Editor Mode", "选择编辑器模式",
     "Choose the editor mode", "fas fa-pen-to-square", "编辑器模式|编辑模式|editor mode|mode", "editor|mode"},
    {"uiMode", "settings", 740, "changeUiMode", "界面样式", "UI Style", "切换界面样式", "Change the interface style",
     "fas fa-desktop", "界面样式|界面|ui style|interface|layout", "ui|style|layout"},
    {"fontSize", "settings", 739, "changeFontSize", "字体大小", "Font Size", "调整字体大小", "Change the font size",
     "fas fa-text-height", "字体大小|字号|font size|text size", "font|size|text"},
    {"showOutline", "settings", 738, "toggleOutline", "大纲视图", "Outline View", "显示或隐藏大纲",
     "Show or hide the outline", "fas fa-list", "大纲视图|大纲|目录|outline|toc|table of contents",
     "outline|toc|headings"},
    {"modeSelection", "settings", 737, "showModeSelection", "模式选择", "Mode Selection", "选择编辑模式",
     "Choose an editing mode", "fas fa-sliders", "模式选择|选择模式|mode selection|select mode", "mode|select"},
    {"storageLocation", "settings", 737, "changeStorageLocation", "默认存储位置", "Default Storage Location",
     "设置新文件的默认存储位置", "Set where new files are stored by default", "fas fa-hard-drive",
     "默认存储位置|存储位置|storage location|storage|save location", "storage|location|default"},
    {"mdAssociation", "settings", 736, "toggleMdAssociation", ".md 文件关联", ".md File Association",
     "设置 .md 文件默认用本程序打开", "Open .md files with this app by default", "fas fa-link",
     ".md 文件关联|文件关联|md association|file association|default app", "markdown|association|md"},
    {"toolbarButtons", "settings", 735, "configureToolbarButtons", "底部工具栏按钮", "Bottom Toolbar Buttons",
     "选择底部工具栏显示的按钮", "Choose the buttons of the bottom toolbar", "fas fa-toolbox",
     "底部工具栏按钮|工具栏|toolbar|toolbar buttons|bottom bar", "toolbar|buttons|bottom"},
    {"wasmTextEngine", "settings", 734, "toggleWasmTextEngine", "WASM 文本引擎", "WASM Text Engine",
     "启用或关闭 WASM 文本引擎", "Enable or disable the WASM text engine", "fas fa-cubes",
     "wasm|文本引擎|text engine", "wasm|engine"},
    {"exportMenu", "export", 732, "openExportMenu", "导出", "Export", "打开导出菜单", "Open the export menu",
     "fas fa-file-export", "导出|导出菜单|export|export menu|download", "export|download|导出"},
    {"exportMarkdown", "export", 730, "exportMd", "导出 Markdown", "Export Markdown", "导出为 Markdown 文件",
     "Export as a Markdown file", "fab fa-markdown", "导出 markdown|导出md|markdown|md|export markdown|export md",
     "export|markdown|md|导出"},
    {"exportTxt", "export", 725, "exportTxt", "导出纯文本", "Export Text", "导出为纯文本文件",
     "Export as a plain text file", "fas fa-file-lines", "导出纯文本|导出txt|txt|text|export text|export txt",
     "export|text|txt|导出"},
    {"exportHtml", "export", 720, "exportHtml", "导出 HTML", "Export HTML", "导出为 HTML 网页",
     "Export as an HTML page", "fas fa-file-code", "导出 html|导出网页|html|web page|export html",
     "export|html|web|导出"},
    {"exportDocx", "export", 715, "exportDocx", "导出 Word", "Export Word", "导出为 DOCX 文档",
     "Export as a DOCX document", "fas fa-file-word",
     "导出 docx|导出word|word导出|docx|word|doc|export word|export docx|exportword", "export|docx|doc|word|导出"},
    {"exportPdf", "export", 710, "exportPdf", "导出 PDF", "Export PDF", "导出为 PDF 文档", "Export as a PDF document",
     "fas fa-file-pdf", "导出 pdf|导出pdf|pdf|export pdf", "export|pdf|导出"},
    {"exportPpt", "export", 705, "exportPpt", "导出 PPT", "Export PPT", "生成并导出幻灯片",
     "Generate and export a slide deck", "fas fa-file-powerpoint",
     "导出 ppt|幻灯片|演示文稿|ppt|pptx|slides|export ppt", "export|ppt|slides|导出"},
    {"share", "more", 700, "shareDocument", "分享", "Share", "分享当前文件", "Share the current file",
     "fas fa-share-nodes", "分享|共享|share|share link|collaborate", "share|link|collaborate"},
    {"import", "more", 695, "importFiles", "导入", "Import", "导入 Markdown、Word、PPT 或 Excel 文件",
     "Import Markdown, Word, PowerPoint or Excel files", "fas fa-file-arrow-up",
     "导入|导入文件|import|import files|open docx", "import|docx|xlsx|pptx"},
    {"print", "more", 690, "showPrintDialog", "打印", "Print", "打印当前文件", "Print the current file",
     "fas fa-print", "打印|云打印|print|cloud print|printer", "print|paper"},
    {"videoCall", "more", 689, "videoCall", "视频通话", "Video Call", "打开视频通话面板", "Open video call panel",
     "fas fa-video", "视频通话|语音通话|video call|webrtc", "video|call|meeting"},
    {"presentation", "more", 685, "presentationMode", "演示模式", "Presentation Mode", "进入演示模式",
     "Enter presentation mode", "fas fa-person-chalkboard", "演示模式|演示|presentation|present|fullscreen",
     "presentation|fullscreen|slides"},
    {"aiAssistant", "more", 680, "openAIAssistant", "AI 助手", "AI Assistant", "打开 AI 写作助手",
     "Open the AI writing assistant", "fas fa-robot", "ai 助手|智能助手|ai|ai assistant|writing assistant",
     "ai|assistant|write"},
    {"serviceStatus", "more", 675, "serviceStatus", "服务状态", "Service Status", "查看服务运行状态",
     "Check the service status", "fas fa-heart-pulse", "服务状态|状态|service status|status|health",
     "status|service|server"},
    {"help", "more", 670, "help", "帮助", "Help", "查看使用帮助", "Show the user guide", "fas fa-circle-info",
     "帮助|使用说明|help|guide|manual", "help|guide|faq"},
    {"searchFiles", "more", 665, "searchFiles", "全文搜索", "Full-text Search", "在文件中进行全文搜索",
     "Search across files", "fas fa-magnifying-glass", "搜索文件|全文搜索|search files|cross search",
     "search|files"},
    {"uncertainty", "more", 660, "openUncertaintyCalculator", "不确定度计算器", "Uncertainty Calculator",
     "计算测量数据的不确定度", "Compute the uncertainty of measurements", "fas fa-calculator",
     "不确定度计算器|不确定度|误差|uncertainty|calculator|error analysis",
     "uncertainty|measurement|calculator|physics"},
};

/// Markdown inserted when the interface has no handler for the action.
struct InsertTextRow {
  // Must equal a kRows id exactly, since insertTextFor compares whole strings; a mismatch leaves
  // that command's insertText empty.
  const char* id;
  // Markdown text inserted as is, including any leading or trailing newlines, as in the divider
  // entry "\n---\n".
  const char* text;
};

// Only insert-type rows appear here, so commands such as "fileList" or "save" end up with an empty
// insertText.
constexpr InsertTextRow kInsertTexts[] = {
    {"heading1", "# "},
    {"heading2", "## "},
    {"heading3", "### "},
    {"bold", "**粗体文字**"},
    {"italic", "*斜体文字*"},
    {"strikethrough", "~~删除线文字~~"},
    {"codeBlock", "```\n代码块\n```"},
    {"inlineCode", "`行内代码`"},
    {"quote", "> 引用文字"},
    {"link", "[链接文字](https://)"},
    {"webImage", "![图片描述](图片地址)"},
    {"unorderedList", "- 列表项"},
    {"orderedList", "1. 列表项"},
    {"taskList", "- [ ] 任务项"},
    {"divider", "\n---\n"},
    {"inlineFormula", "$x^2$"},
    {"blockFormula", "$$\nE=mc^2\n$$"},
};

/// Room reserved for the catalogue.
constexpr std::size_t kCatalogueCapacity = 120;

// Splits one packed field on '|' and keeps only non-empty pieces, so any empty piece that
// forEachPiece reports, as from a trailing separator, is dropped. The views point into the static
// literal, so no strings are copied.
std::vector<std::string_view> splitList(std::string_view list) {
  std::vector<std::string_view> items;
  forEachPiece(list, '|', [&](std::string_view item) {
    if (!item.empty()) items.push_back(item);
  });
  return items;
}

// Linear scan of kInsertTexts by exact id; the first matching row wins.
std::string_view insertTextFor(std::string_view id) {
  for (const auto& row : kInsertTexts) {
    if (id == row.id) return row.text;
  }
  // No row for this id: returns an empty view, which the Command keeps as its insertText.
  return {};
}

// Converts every kRows entry into a Command in order; hidden keeps its default false, since the
// row format has no column for it.
std::vector<Command> buildCatalogue() {
  std::vector<Command> commands;
  // Reserves a fixed capacity ahead of the loop to limit reallocation while commands are pushed.
  commands.reserve(kCatalogueCapacity);
  for (const auto& row : kRows) {
    Command command;
    command.id = row.id;
    command.group = row.group;
    command.titleZh = row.titleZh;
    command.titleEn = row.titleEn;
    command.descriptionZh = row.descriptionZh;
    command.descriptionEn = row.descriptionEn;
    command.action = row.action;
    command.icon = row.icon;
    // The only field not taken straight from the row: it comes from the kInsertTexts table by id,
    // for example "heading2" gives "## ".
    command.insertText = insertTextFor(row.id);
    // Each call yields a fresh vector of views into the literal, so the per-row strings are never
    // copied.
    command.aliases = splitList(row.aliases);
    command.keywords = splitList(row.keywords);
    command.priority = row.priority;
    // Moves the command so its two vectors are handed over instead of copied.
    commands.push_back(std::move(command));
  }
  return commands;
}

}  // namespace

// Returns the nine groups in a fixed reporting order that does not follow rank, for example "auth"
// at 800 comes before "insert" at 880.
const std::vector<CommandGroup>& commandGroups() {
  // Built once on first call; each record holds an id, a rank and the Chinese and English labels,
  // in that order.
  static const std::vector<CommandGroup> groups = {
      {"file", 900, "文件", "Files"},   {"auth", 800, "登录", "Account"},     {"insert", 880, "插入", "Insert"},
      {"math", 860, "公式", "Formula"}, {"chart", 840, "图表", "Chart"},      {"edit", 820, "编辑", "Edit"},
      {"settings", 780, "设置", "Settings"}, {"export", 760, "导出", "Export"}, {"more", 740, "更多", "More"},
  };
  return groups;
}

// Linear search over commandGroups by exact id. It returns a reference to a static record, so the
// result stays valid after the call.
const CommandGroup& commandGroup(std::string_view id) {
  // Fallback for any unknown id. Its own id is empty, and no listed group has an empty id, so
  // commandGroup("") also lands here.
  static const CommandGroup general{"", 700, "常用", "General"};
  for (const auto& group : commandGroups()) {
    if (group.id == id) return group;
  }
  return general;
}

// Built from kRows by buildCatalogue on the first call only. Every later call returns the same
// vector, so callers must not expect changes to the tables after that point.
const std::vector<Command>& commandCatalogue() {
  static const std::vector<Command> catalogue = buildCatalogue();
  return catalogue;
}

}  // namespace text_engine
