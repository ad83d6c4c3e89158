// The whole toolkit in one include: the text screen and every widget kind.
#pragma once

#include "txt_button.h"
#include "txt_desktop.h"
#include "txt_gui.h"
#include "txt_io.h"
#include "txt_keys.h"
#include "txt_label.h"
#include "txt_sdl.h"
#include "txt_separator.h"
#include "txt_strut.h"
#include "txt_table.h"
#include "txt_widget.h"
#include "txt_window.h"
#include "txt_window_action.h"
