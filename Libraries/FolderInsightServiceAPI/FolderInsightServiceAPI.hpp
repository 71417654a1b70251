#pragma once

// The value records the folder-intelligence code hands between its parts: a folder's facts and answers, totals,
// quick looks, the whole-index overview and the model predictions. No state, no input or output, no stored form.
namespace FolderInsightServiceAPI {}
