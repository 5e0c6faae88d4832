// The program's syntax colours: the definitions beside the program (syntax/) and in the user's
// configuration folder, the colours of the classes in each palette, and the one message that
// names a broken definition.
#pragma once

// Reads the definitions and gives file editors their languages; wanted false (the option
// -SYNTAX-) leaves every text in one colour.
void StartSyntaxColours(bool wanted);
// The classes' colours for the palette the screen mode chose (apColor and the others).
void UseSyntaxPalette(int appPalette);
// Tells the user of broken definitions, once.
void ReportSyntaxFaults();
