#include "params/LoRaBands.h"

namespace cfr::lora {

namespace {

QList<Band> makeBands()
{
    // The EU868 texts of data rates 1 to 5 are shared by KR920 and IN865.
    const QList<DataRate> eu868_1to5 = {
        {"1 -\tLoRa: SF11/125kHz 440 [bit/s]", 51},
        {"2 -\tLoRa: SF10/125kHz 980 [bit/s]", 51},
        {"3 -\tLoRa: SF9/125kHz 1760 [bit/s]", 115},
        {"4 -\tLoRa: SF8/125kHz 3125 [bit/s]", 222},
        {"5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222},
    };
    // US915 and US915-Hybrid share data rates 10 to 13.
    const QList<DataRate> us915_10to13 = {
        {"10 - LoRa: SF10/500kHz 3900 [bit/s]", 222},
        {"11 - LoRa: SF9/500kHz 7000 [bit/s]", 222},
        {"12 - LoRa: SF8/500kHz 12500 [bit/s]", 222},
        {"13 - LoRa: SF7/500kHz 21900 [bit/s]", 222},
    };

    QList<Band> b;
    b.append({"AS923", 0,
              {
                  {"0\t- LoRa: SF12/125kHz 250 [bit/s]", 59},
                  {"1\t- LoRa: SF11/125kHz 440 [bit/s]", 59},
                  {"2\t- LoRa: SF10/125kHz 980 [bit/s]", 59},
                  {"3\t- LoRa: SF9/125kHz 1760 [bit/s]", 123},
                  {"4\t- LoRa: SF8/125kHz 3125 [bit/s]", 230},
                  {"5\t- LoRa: SF7/125kHz 5470 [bit/s]", 230},
                  {"6\t- LoRa: SF7/250kHz 11000 [bit/s]", 230},
                  {"7\t- FSK: 50kbps 50000 [bit/s]", 230},
              }});
    b.append({"AU915", 1,
              {
                  {"0  - LoRa: SF12/125kHz 250 [bit/s]", 51},
                  {"1  - LoRa: SF11/125kHz 440 [bit/s]", 51},
                  {"2  - LoRa: SF10/125kHz 980 [bit/s]", 51},
                  {"3  - LoRa: SF9/125kHz 1760 [bit/s]", 115},
                  {"4  - LoRa: SF8/125kHz 3125 [bit/s]", 222},
                  {"5  - LoRa: SF7/125kHz 5470 [bit/s]", 222},
                  {"6  - LoRa: SF8/500kHz 12500 [bit/s]", 222},
                  {"8  - LoRa: SF12/500kHz 980 [bit/s]", 33},
                  {"9  - LoRa: SF11/500kHz 1760 [bit/s]", 109},
                  {"10 - LoRa: SF10/500kHz 3900 [bit/s]", 222},
                  {"11 - LoRa: SF9/500kHz 7000 [bit/s]", 222},
                  {"12 - LoRa: SF8/500kHz 12500 [bit/s]", 222},
                  {"13 - LoRa: SF7/500kHz 21900 [bit/s]", 222},
              }});
    Band eu{"EU868", 5, {{"0 -\tLoRa: SF12/125kHz 250 [bit/s]", 51}}};
    eu.dataRates += eu868_1to5;
    eu.dataRates += {{"6 - LoRa: SF7/250kHz 11000 [bit/s]", 222}, {"7 - FSK: 50kbps 50000 [bit/s]", 222}};
    b.append(eu);
    Band kr{"KR920", 6, {{"0 - LoRa: SF12/125kHz 250 [bit/s]", 51}}};
    kr.dataRates += eu868_1to5;
    b.append(kr);
    Band in{"IN865", 7, {{"0 - LoRa: SF12/125kHz 250 [bit/s]", 51}}};
    in.dataRates += eu868_1to5;
    in.dataRates += {{"7 -\tFSK: 50kbps 50000 [bit/s]", 222}};
    b.append(in);
    Band us{"US915", 8,
            {
                {"0  -\tLoRa: SF10/125kHz 980 [bit/s]", 11},
                {"1  -\tLoRa: SF9/125kHz 1760 [bit/s]", 53},
                {"2  -\tLoRa: SF8/125kHz 3125 [bit/s]", 125},
                {"3  -\tLoRa: SF7/125kHz 5470 [bit/s]", 242},
                {"4  -\tLoRa: SF8/500kHz 12500 [bit/s]", 242},
                {"8  -\tLoRa: SF12/500kHz 980 [bit/s]", 33},
                {"9  -\tLoRa: SF11/500kHz 1760 [bit/s]", 109},
            }};
    us.dataRates += us915_10to13;
    b.append(us);
    Band hy{"US915-Hybrid", 9,
            {
                {"0  - LoRa: SF10/125kHz 980 [bit/s]", 11},
                {"1  - LoRa: SF9/125kHz 1760 [bit/s]", 53},
                {"2  - LoRa: SF8/125kHz 3125 [bit/s]", 125},
                {"3  - LoRa: SF7/125kHz 5470 [bit/s]", 242},
                {"4  - LoRa: SF8/500kHz 12500 [bit/s]", 242},
                {"8  - LoRa: SF12/500kHz 980 [bit/s]", 33},
                {"9  - LoRa: SF11/500kHz 1760 [bit/s]", 109},
            }};
    hy.dataRates += us915_10to13;
    b.append(hy);
    return b;
}

QStringList latin1List(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* s : items)
        l.append(QString::fromLatin1(s));
    return l;
}

} // namespace

const QList<Band>& bands()
{
    static const QList<Band> table = makeBands();
    return table;
}

QStringList bandNames()
{
    QStringList l;
    for (const Band& b : bands())
        l.append(QString::fromLatin1(b.name));
    return l;
}

const Band* findBand(const QString& text)
{
    for (const Band& b : bands())
        if (text == QLatin1String(b.name))
            return &b;
    return nullptr;
}

QStringList dataRateTexts(const QString& band)
{
    QStringList l;
    if (const Band* b = findBand(band))
        for (const DataRate& d : b->dataRates)
            l.append(QString::fromLatin1(d.text));
    return l;
}

int Find_Max_PayLoad(const QString& band, const QString& dataRate)
{
    const Band* b = findBand(band);
    if (!b)
        return 0;
    for (const DataRate& d : b->dataRates)
        if (dataRate == QLatin1String(d.text))
            return d.maxPayload;
    return 0;
}

QStringList networkTypes()
{
    return latin1List({"Private", "Public"});
}

QStringList transmissionTypes()
{
    return latin1List({"Unconfirmed", "Confirmed"});
}

QStringList activationMethods()
{
    return latin1List({"Activation by Personalization [ABP]", "Over-the-Air Activation [OTAA]"});
}

int indexIgnoringCase(const QStringList& list, const QString& text)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace cfr::lora
