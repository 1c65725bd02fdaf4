#pragma once
// A fixed-width record of a file for an outside body, declared as a table of
// fields: name, first position (from 1), width, kind and where the value comes
// from. One writer serves every layout, with one rule per kind:
//   Number  zeros on the left ("-" first when negative);
//   Money   the amount in cents, zeros on the left, "-" first when negative;
//           the field's `formato` is the decimal separator ("," or "."), or
//           empty when the two decimals are implied; with `sinalAMais` the
//           digits keep the whole width and a negative amount's "-" takes
//           one more position (the record grows by one, and reads back so);
//   Text    cut at the width, blanks on the right; a line break becomes one
//           blank, so a record never splits;
//   Code    a code held as text: blanks on the right, never cut (a longer
//           one is an error, as for numbers);
//   ZeroFilledCode   a code held as text with zeros on its left, never cut;
//   RightFilledCode  a code held as text with zeros on its right, never cut;
//           for both an empty code is all zeros and no value at all blanks;
//   BlankFilledMoney the amount with its two decimals (the separator as for
//           Money), "-" just before the digits when negative and blanks on
//           the left;
//   Date    and Time in the field's `formato` ("ddMMyyyy" and "HH:mm:ss" by
//           default); an empty date is blanks.
// A number or amount that does not fit is an error naming the layout, the
// field and the value (FalhaArquivo), never a silent cut. The same table
// reads a record back, so tests read the files as the body would. A table
// may also be declared by widths alone (layoutPorLarguras), and a later
// edition made from an earlier one by replacing a run of fields (trocarCampos).
//
//   inline const RecordLayout kEmpenho{"Empenho", 36, {
//       //  field            start width kind          source
//       {"TipoRegistro",       1,    2, Kind::Number, constant("10")},
//       {"NumeroEmpenho",      3,   10, Kind::Number, column("NUMERO")},
//       {"DataEmpenho",       13,    8, Kind::Date,   column("DATA")},
//       {"Valor",             21,   16, Kind::Money,  column("VALOR"), ","},
//   }};
//   ArquivoRegistros arquivo(caminho, Codificacao::Windows1252);
//   arquivo.escrever(kEmpenho, MapaValores{{"NUMERO", qint64(12)}, ...});
//   arquivo.concluir();                   // renamed into place only now
#include "core/ArquivoTexto.h"
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace tavrin {

enum class Kind { Number, Money, Text, Code, Date, Time, ZeroFilledCode, RightFilledCode, BlankFilledMoney };

// Where a field's value comes from: a fixed text, or a column of the record.
struct Origem {
    enum class Tipo { Constante, Coluna };
    Tipo tipo = Tipo::Coluna;
    QString texto;
};
inline Origem constant(QString valor)
{
    return {Origem::Tipo::Constante, std::move(valor)};
}
inline Origem column(QString nome)
{
    return {Origem::Tipo::Coluna, std::move(nome)};
}

// A value of a record: nothing (null), text, a whole number, money, a date or a time.
using ValorFixo = std::variant<std::monostate, QString, std::int64_t, Currency, QDate, QTime>;

struct CampoFixo {
    QString nome;
    int inicio = 1; // first position, from 1
    int largura = 0;
    Kind kind = Kind::Text;
    Origem origem;
    QString formato = {};
    bool sinalAMais = false; // Money: "-" outside the width

    int fim() const { return inicio + largura - 1; }
};

struct RecordLayout {
    QString nome;
    int comprimento = 0;
    std::vector<CampoFixo> campos;

    const CampoFixo* campo(const QString& nome) const;
};

// A field declared by its width alone: it starts where the one before ends.
struct CampoLargura {
    QString nome;
    int largura = 0;
    Kind kind = Kind::Text;
    Origem origem;
    QString formato = {};
    bool sinalAMais = false;
};

// The fields one after the other from position 1; the record is as long as
// they are together.
RecordLayout layoutPorLarguras(QString nome, const std::vector<CampoLargura>& campos);
// `base` with its fields from `de` to `ate` (both included, in the order of
// their positions) replaced by `novos`, every later field moved by the
// difference; `novoNome` names the new table when given. A name the table
// lacks is a fault of the table (std::logic_error).
RecordLayout trocarCampos(const RecordLayout& base, const QString& de, const QString& ate,
                          const std::vector<CampoLargura>& novos, const QString& novoNome = {});

// A value as text: a date dd/MM/yyyy, a time HH:mm:ss, money "0.00", null empty.
QString textoDoValor(const ValorFixo& valor);
// A value as an amount: whole numbers are units, null is zero; empty for a
// text, a date or a time.
std::optional<Currency> dinheiroDoValor(const ValorFixo& valor);

// The values of a record by column name; an unknown column is null.
using ValoresRegistro = std::function<ValorFixo(const QString& coluna)>;
using MapaValores = std::map<QString, ValorFixo>;
// The map's values by column, for as long as the map lives.
ValoresRegistro valoresDoMapa(const MapaValores& valores);

// One field's text by its kind, exactly `largura` characters.
QString formatarCampoFixo(const RecordLayout& layout, const CampoFixo& campo, const ValorFixo& valor);
// The record's text, exactly `comprimento` characters (blanks after the last
// field when the fields end before it).
QString montarRegistro(const RecordLayout& layout, const ValoresRegistro& valores);
QString montarRegistro(const RecordLayout& layout, const MapaValores& valores);

// The faults of a table: fields not contiguous from position 1, overlaps,
// widths that do not add up to the length, a name twice. Empty when sound.
QStringList conferirLayout(const RecordLayout& layout);

// A record read back by its layout.
class RegistroLido {
public:
    // The field's characters as they are in the line.
    QString bruto(const QString& campo) const;
    // The text without the blanks on its right.
    QString texto(const QString& campo) const;
    // Empty when the field is not a number written by the Number rule.
    std::optional<std::int64_t> numero(const QString& campo) const;
    // Empty when the field is not an amount written by the Money rule.
    std::optional<Currency> valor(const QString& campo) const;
    // Null when the field is not a valid date in its format.
    QDate data(const QString& campo) const;

private:
    friend RegistroLido lerRegistro(const RecordLayout& layout, QStringView linha);
    const RecordLayout* layout_ = nullptr;
    QString linha_;                  // without the "-" of `sinalAMais` fields
    std::vector<QString> negativos_; // those fields that had it
    const CampoFixo& achar(const QString& campo) const;
};

// FalhaArquivo when the line's length is not the layout's (counting the
// "-" of negative `sinalAMais` amounts apart).
RegistroLido lerRegistro(const RecordLayout& layout, QStringView linha);

// A file of fixed-width records (see ArquivoTexto): a record that cannot be
// written names the file and the record's number besides the field.
class ArquivoRegistros {
public:
    ArquivoRegistros(const QString& caminho, Codificacao codificacao);

    void escrever(const RecordLayout& layout, const ValoresRegistro& valores);
    void escrever(const RecordLayout& layout, const MapaValores& valores);
    // The file's last record, for a body that reads it without a line end.
    void escreverSemFimDeLinha(const RecordLayout& layout, const MapaValores& valores);
    // A line built by the caller (a header or trailer of its own making).
    void escreverLinha(QStringView linha);
    // Records written so far.
    int registros() const { return arquivo_.linhas(); }
    void concluir() { arquivo_.concluir(); }

private:
    QString montar(const RecordLayout& layout, const ValoresRegistro& valores) const;
    ArquivoTexto arquivo_;
};

} // namespace tavrin
