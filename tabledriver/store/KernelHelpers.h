// The kernel's small services on files, folders, the registry, text files,
// the open drawings and its help, and on result-buffer chains and text-node
// lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "platform/mfc/StringCollections.h"
#include "tabledriver/store/RecordHelpers.h"

// The current folder (empty on failure); a change of folder: 0 done, 1 failed.
std::string CurrentFolder();
int ChangeFolder(const char* path);
// The full paths of the folder's files with the extension (a trailing
// separator of the folder dropped), newest found first.
std::unique_ptr<CStringList> FilesWithExtension(const char* folder, const char* extension);
// Searches the folder and its sub-folders level by level (folders whose
// name begins with a point skipped) for the file: "<folder>\<name>" of the
// first folder that holds it, or an empty text.
std::string FindFileInFolders(const char* folder, const char* fileName);
// Whether the key exists under HKEY_LOCAL_MACHINE.
bool LocalMachineKeyExists(const char* key);
// The lines of a text file (each at most 10240 characters, its line break
// removed); a missing or unreadable file shows an information box ("err0"
// caption, "err8" or "err9" text, the file name) and gives null.
std::unique_ptr<CStringList> ReadTextFileLines(const char* path);
// The full paths of the drawings open in the host, upper-case, the drawing
// prefix (DWGPREFIX) put in front of a name without folder, in reverse
// order; their number.
int OpenDrawingPaths(CStringList& paths);
// Opens the kernel's help page: the record's help file followed by the
// help-topic text of the key. When HTML Help cannot open it, a warning box
// names the help file; 1 when the page opened, else 0.
int ShowKernelHelp(const char* topicKey);

// Chains of result buffers.
resbuf* FindResbufByCode(int code, resbuf* chain);
resbuf* LastResbuf(resbuf* chain, resbuf** predecessor = nullptr);
int CountResbufs(const resbuf* chain);
// The string item (5005) with the text (exact), the entity-name item (5006) with the name.
resbuf* FindStringItem(resbuf* chain, const char* text);
resbuf* FindEntityItem(resbuf* chain, const ads_name name);
// The position (0 for the first item of the chain) of the first 32-bit
// integer item (5010) holding the key, or -1; other integer widths never
// match, so a 16-bit item with the same number is passed over.
int FindLongItemPosition(const resbuf* chain, std::int32_t key);
// Removes and releases every item of the type.
void RemoveResbufsOfType(resbuf** chain, int type);
// Prints the chain on the command line, one line per item with its type and
// value, indented by list depth (5016 opens, 5017 closes a list; 5018 is a dotted pair).
void PrintResbufChain(const resbuf* chain);

// The node of a text-node list that holds the text (exact), or null.
KbxTextNode* FindTextNode(KbxTextNode* first, const char* text);
