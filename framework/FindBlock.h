// Finding a block by name: in the working drawing's block table, or as a
// drawing file in a folder.
#pragma once

#include <string>
#include <string_view>

// The block name is the name's file name without folder and extension.
// Answers 1 when the drawing has that block (name becomes the block name),
// 2 when "<block name>.dwg" lies in the folder (name becomes its path), and
// RTERROR (-5001) otherwise. The folder may name an environment variable
// that holds the folder.
int findBlock(std::string& name, std::string_view folder);
