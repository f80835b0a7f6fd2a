#include "platform/mfc/FileDialog.h"

#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/base/InteractionDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/CBuffer.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

std::string folderOf(const std::string& path) {
  const ov::PathParts parts = ov::splitPath(path);
  return parts.drive + parts.dir;
}

bool isAbsolute(const std::string& path) {
  return !path.empty() && (ov::isPathSeparator(path[0]) || (path.size() > 1 && path[1] == ':'));
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd* parent, DWORD, BOOL)
    : CDialog(0, parent),
      open_(openFileDialog),
      defaultExtension_(defaultExtension),
      fileName_(fileName),
      filter_(filter) {
  m_ofn.Flags = flags | OFN_EXPLORER;
  m_ofn.lpstrFilter = filter_.GetString();
  m_ofn.lpstrDefExt = defaultExtension_.IsEmpty() ? nullptr : defaultExtension_.GetString();
  m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
}

INT_PTR CFileDialog::DoModal() {
  title_ = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (open_ ? "Open" : "Save As");
  ov::FileDialogRequest request;
  request.kind = open_ ? ov::FileDialogRequest::Kind::Open : ov::FileDialogRequest::Kind::Save;
  request.title = title_;
  request.filter = filter_.str();
  const std::string initialDir = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
  request.initialPath = initialDir.empty() ? fileName_.str() : ov::joinPath(initialDir, fileName_.str());
  const std::string what = std::string(open_ ? "open" : "save") + " file dialog \"" + title_ + "\" (" +
                           filter_.str() + ") at \"" + request.initialPath + "\"";
  for (;;) {
    ov::transcript().record(ov::TranscriptKind::FileDialog, what);
    const std::optional<std::string> answer = ov::driver().fileDialog(request);
    if (!answer) {
      ov::transcript().record(ov::TranscriptKind::FileDialog, "-> cancelled");
      return IDCANCEL;
    }
    std::string path = *answer;
    if (!isAbsolute(path) && !initialDir.empty()) path = ov::joinPath(initialDir, path);
    if (ov::splitPath(path).ext.empty() && !defaultExtension_.IsEmpty()) {
      const std::string ext =
          defaultExtension_.GetAt(0) == '.' ? defaultExtension_.Mid(1).str() : defaultExtension_.str();
      path += "." + ext;
    }
    ov::transcript().record(ov::TranscriptKind::FileDialog, "-> " + path);
    const bool exists = ov::isRegularFile(ov::resolvePath(path));
    const std::string folder = folderOf(path);
    const bool folderExists = folder.empty() || ov::isDirectory(ov::resolvePath(folder));
    const HWND owner = m_ofn.hwndOwner ? m_ofn.hwndOwner : GetMainWindow();
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !folderExists) {
      ::MessageBox(owner, (path + "\nPath does not exist.\nCheck the path and try again.").c_str(),
                   title_.c_str(), MB_OK | MB_ICONWARNING);
      continue;
    }
    if (open_ && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
      ::MessageBox(owner, (path + "\nFile not found.\nCheck the file name and try again.").c_str(),
                   title_.c_str(), MB_OK | MB_ICONWARNING);
      continue;
    }
    if (!open_ && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && exists) {
      const ov::PathParts parts = ov::splitPath(path);
      const int answerBox = ::MessageBox(
          owner, (parts.fname + parts.ext + " already exists.\nDo you want to replace it?").c_str(),
          ("Confirm " + title_).c_str(), MB_YESNO | MB_ICONWARNING);
      if (answerBox != IDYES) continue;
    }
    path_ = path;
    const ov::PathParts parts = ov::splitPath(path_);
    m_ofn.nFileOffset = static_cast<WORD>(parts.drive.size() + parts.dir.size());
    m_ofn.nFileExtension = parts.ext.empty() ? 0 : static_cast<WORD>(path_.size() - parts.ext.size() + 1);
    if (m_ofn.lpstrFile && m_ofn.nMaxFile > 0) ov::copyToBuffer(path_, m_ofn.lpstrFile, m_ofn.nMaxFile);
    return IDOK;
  }
}

CString CFileDialog::GetPathName() const { return CString(path_); }

CString CFileDialog::GetFileName() const {
  const ov::PathParts parts = ov::splitPath(path_);
  return CString(parts.fname + parts.ext);
}

CString CFileDialog::GetFileExt() const {
  const std::string ext = ov::splitPath(path_).ext;
  return CString(ext.empty() ? ext : ext.substr(1));
}

CString CFileDialog::GetFileTitle() const { return CString(ov::splitPath(path_).fname); }

CString CFileDialog::GetFolderPath() const {
  std::string folder = folderOf(path_);
  if (folder.size() > 1 && ov::isPathSeparator(folder.back())) folder.pop_back();
  return CString(folder);
}
