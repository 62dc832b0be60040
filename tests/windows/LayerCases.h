#pragma once
// The cases of each Windows layer, added to the program's runner.

#include <string>

class CaseRunner;

void AddPipeTransportCases(CaseRunner &runner);
// `otherUserToken`: a blob that another user's account protected; empty when none was given.
void AddDataProtectionCases(CaseRunner &runner, const std::string &otherUserToken);
void AddSystemArchCases(CaseRunner &runner);
void AddTrayIconCases(CaseRunner &runner);
void AddPathTrustCases(CaseRunner &runner);
void AddLogFileOpenCases(CaseRunner &runner);

// A protected blob made by the account running this program; empty on failure.
std::string ProtectForAnotherUser();
