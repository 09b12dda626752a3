/*
 * Wraps cv::imencode in a function with C linkage, so that it can be looked up by its plain name,
 * and turns its outcome or exception into a QmdImageEncodeResult code.
 */
#include "VeltranoPlugins/QmdImageEncoder/QmdImageEncoder.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int qmdEncodeImage(const char* extension, const cv::Mat* image,
                                                                     const int* parameters, int parameterCount,
                                                                     std::vector<unsigned char>* encoded,
                                                                     std::string* exceptionText)
{
    // The signature must stay that of the plug-in's function pointer.
    static_assert(std::is_same<decltype(&qmdEncodeImage), QmdEncodeImageFunction>::value,
                  "encoder signature differs from the plug-in's");
    try {
        // parameterCount counts single ints, not key and value pairs; 0 gives an empty list.
        const std::vector<int> parameterList(parameters, parameters + parameterCount);
        return cv::imencode(extension, *image, *encoded, parameterList) ? QmdImageEncoded : QmdImageNotEncoded;
    } catch (const cv::Exception& exception) {
        // Copying the text may itself throw; the inner catch keeps the result code even then.
        try {
            *exceptionText = exception.what();
        } catch (...) {
        }
        return QmdImageOpenCvException;
    } catch (...) {
        return QmdImageOtherException;
    }
}
