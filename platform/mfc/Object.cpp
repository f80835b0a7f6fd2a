#include "platform/mfc/Object.h"

#include "platform/mfc/MessageBox.h"
#include "platform/mfc/String.h"

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* cls) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == cls) return TRUE;
  return FALSE;
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

const CRuntimeClass CObject::classCObject = {"CObject", nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

void CObject::Serialize(CArchive&) {}

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (buffer && maxChars > 0) buffer[0] = '\0';
  return FALSE;
}

std::string CException::errorMessage() const {
  char buffer[1024];
  return GetErrorMessage(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

int CException::ReportError(UINT type, UINT messageId) const {
  std::string text = errorMessage();
  if (text.empty()) {
    CString fromTable;
    if (messageId != 0 && fromTable.LoadString(messageId))
      text = fromTable.GetString();
    else
      text = "No error message is available.";
  }
  return AfxMessageBox(text.c_str(), type);
}

void AfxThrowUserException() { throw CUserException(); }
void AfxThrowNotSupportedException() { throw CNotSupportedException(); }
void AfxThrowInvalidArgException() { throw CInvalidArgException(); }
void AfxThrowResourceException() { throw CResourceException(); }
