#pragma once

#include <string>
#include <vector>

namespace cv {
class Mat;
}

// The measuring-device plug-in's image encoder, a module of its own that the
// plug-in opens on its first save: OpenCV's image codecs load a good hundred
// libraries, which would otherwise slow every start of the program.

#define QMD_IMAGE_ENCODER_LIBRARY "libQmdImageEncoder.so"
#define QMD_IMAGE_ENCODER_FUNCTION "qmdEncodeImage"

enum QmdImageEncodeResult : int
{
    QmdImageEncoded = 1,
    QmdImageNotEncoded = 0,
    QmdImageOpenCvException = -1,
    QmdImageOtherException = -2
};

// Encodes image as cv::imencode does, for the file extension (with its dot).
// No exception leaves the module; an OpenCV exception's text goes to
// exceptionText.
using QmdEncodeImageFunction = int (*)(const char* extension, const cv::Mat* image, const int* parameters,
                                       int parameterCount, std::vector<unsigned char>* encoded,
                                       std::string* exceptionText);
