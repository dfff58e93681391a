#pragma once

#include <QByteArray>

// Plain text out of small pieces of HTML or escaped web text, and cutting text at markers.
// All texts are Windows-1252 bytes.

// Blanks, "*", "#", "%", "<", ">" and bytes from 128 up become "%" and two upper-case hex digits.
QByteArray URLEncode(const QByteArray& text);

// The text after / before the first occurrence of the marker, found without regard to ASCII
// case; after: empty when missing; before: the whole text when missing.
QByteArray TextAfter(const QByteArray& text, const QByteArray& marker);
QByteArray TextBefore(const QByteArray& text, const QByteArray& marker);

// Scripts removed, "<br>" as a blank, tags dropped by a depth counter, then DecodeWebText.
QByteArray HTMLToText(const QByteArray& html);

// Escapes, character references, entities and mis-decoded UTF-8 replaced (three passes of the
// table), CDATA marks removed, blanks and control characters trimmed.
QByteArray DecodeWebText(const QByteArray& text);
