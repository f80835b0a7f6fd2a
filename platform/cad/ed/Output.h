// Command-line output and alerts. Everything lands in the transcript, which
// the console host prints as the command line.
#pragma once

// printf-style output on the command line; answers the number of bytes.
int acutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints the text as it is (no format). Answers RTNORM.
int acedPrompt(const char* text);
// The host's alert box: a message with an OK button. It needs no answer
// from the script; it is recorded and shown on the command line.
int acedAlert(const char* text);
// Shows the host's command prompt again, for code that asked the user
// something outside a command's own prompts (a pick from a dialog) and would
// otherwise leave the command line ending in its own prompt or output.
void acedPostCommandPrompt();
