#pragma once
// The 2021 year fixture with the stored totals the Lei 4.320 balance
// annexes read, set by hand: TBRECFOR rows, appropriations with their
// execution columns, TBCONTABIL and tbPContas accounts with their totals;
// and the rows a builder wrote, read back by a key of their own.
#include "BancoTeste.h"

#include "report/PageFrame.h"

#include <QMap>
#include <QTemporaryDir>
#include <array>
#include <optional>

namespace tavrin::test {

inline const QString kCpf = QStringLiteral("52998224725");
inline const QString kOutroCpf = QStringLiteral("11144477735");

// Totals of an account, as text amounts ("" for null).
struct Totais {
    Totais(QString vanod_ = {}, QString vanoc_ = {}, QString valorantd_ = {}, QString valorantc_ = {},
           QString debito_ = {}, QString credito_ = {}, QString vcancdeb_ = {}, QString vcanccred_ = {})
        : vanod(vanod_),
          vanoc(vanoc_),
          valorantd(valorantd_),
          valorantc(valorantc_),
          debito(debito_),
          credito(credito_),
          vcancdeb(vcancdeb_),
          vcanccred(vcanccred_)
    {}
    QString vanod, vanoc, valorantd, valorantc, debito, credito, vcancdeb, vcanccred;
};

struct Dotacao {
    QString ndesp;
    QString lei, sup, esp, ext, anu, remanCred, remanDeb, veMes, veAtMes;
    QString fonte = QStringLiteral("001");
};

// A row written by a builder.
struct LinhaAnexo4320 {
    QString tipo, sit, referencia1, referencia2, desc0, desc1;
    std::array<std::optional<Currency>, 6> valores;
    std::optional<Currency> v(int k) const { return valores[size_t(k - 1)]; }
};

class Lei4320Teste : public BancoAnoTeste {
protected:
    void SetUp() override;

    static void recfor(const QString& codigo, const QString& lei, const QString& ateMes);
    static void dotacaoCompleta(const Dotacao& d);
    static void contabil(const QString& codconta, const QString& descricao, const Totais& t);
    static void pconta(int codigo, const QString& codconta, const QString& descricao, const Totais& t, int extraorc = 0,
                       int transferencia = 0, const QString& nrec = {}, const QString& rpexercicio = {},
                       const QString& codcontarpps = {});
    // The operator's rows of the code by a key made of the row (TIPO + "|" + SIT by default).
    static QMap<QString, LinhaAnexo4320> lidas(const QString& rel, const QString& operador = kCpf,
                                               const QString& chave = QStringLiteral("SIT"));
    static int linhas(const QString& rel, const QString& operador = kCpf);
    // The print over the operator's rows of the code, written as PDF and read back.
    QString pdf(report::FramedReport& r, const QString& rel);

    QTemporaryDir dir_;
};

// Whether the PDF text holds `s`; blanks do not count (the text tool joins
// the letters of a spaced heading).
inline bool contem(QString texto, QString s)
{
    return texto.remove(u' ').contains(s.remove(u' '));
}

// An amount from text; empty: none (null).
std::optional<Currency> q(const char* texto);

} // namespace tavrin::test
