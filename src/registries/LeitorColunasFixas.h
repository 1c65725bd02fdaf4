#pragma once
// Reader of the audit court's fixed-column replies: a layout is a table of
// fields (start, width, kind), and each data line is checked against it
// before anything is written. A line too short for its layout, or a field
// that cannot be read as its kind, is a LinhaInvalida naming the line.
//
//   const LayoutLinha kCredor{"fornecedores", {{"CPFCNPJ", 7, 14, Campo::Digitos}, ...}};
//   CamposLinha c = lerLinha(kCredor, texto, numeroLinha);   // throws LinhaInvalida
//   c.texto("CPFCNPJ"); c.data("DATA"); c.valor("VALOR");
#include "core/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrin {

enum class Campo {
    Texto,       // blank-padded; trailing blanks and control characters removed
    Digitos,     // digits only, the whole width
    Inteiro,     // a number, blanks around allowed
    Data,        // DDMMAAAA, a valid date
    DataOuZeros, // DDMMAAAA, or "00000000" for none
    DataLivre,   // DDMMAAAA; an unreadable text is left for the caller (invalid QDate)
    Valor,       // decimal point "." (blanks around allowed)
};

struct CampoLayout {
    QString nome;
    int inicio; // first position, counting from 1
    int largura;
    Campo tipo;
    QStringList permitidos = {}; // when not empty, the only texts accepted
};

struct LayoutLinha {
    QString nome;
    std::vector<CampoLayout> campos;
    // Lines may stop after this many characters (the trailing blanks of the
    // last text field are often cut by the service); 0: the end of the last field.
    int larguraMinima = 0;
    int larguraExigida() const;
};

class LinhaInvalida : public std::runtime_error {
public:
    LinhaInvalida(int linha, const QString& motivo);
    int linha() const { return linha_; }
    const QString& motivo() const { return motivo_; }

private:
    int linha_;
    QString motivo_;
};

class CamposLinha {
public:
    QString texto(const QString& nome) const;
    QDate data(const QString& nome) const;
    Currency valor(const QString& nome) const;
    int linha = 0;

private:
    friend CamposLinha lerLinha(const LayoutLinha&, const QString&, int);
    std::map<QString, QString> textos_;
    std::map<QString, QDate> datas_;
    std::map<QString, Currency> valores_;
};

CamposLinha lerLinha(const LayoutLinha& layout, const QString& linha, int numeroLinha);

// "DDMMAAAA" as a date; invalid when it is not one.
QDate dataDDMMAAAA(const QString& texto);
// The service's money text: '.' as the decimal mark, blanks around it.
std::optional<Currency> valorPonto(const QString& texto);

// The lines of a reply saved in the system's ANSI code page, without their
// line ends.
QStringList linhasAnsi(const QByteArray& conteudo);

} // namespace tavrin
