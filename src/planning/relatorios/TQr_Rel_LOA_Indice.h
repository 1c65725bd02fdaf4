#pragma once
// The LOA statements of a legal index: the revenue base (rows TIPO "0001")
// and the expense measured on it (TIPO "0002"), the totals and the
// percentage, "0,00" when the revenue is zero. One family; each statement
// differs in its groups, captions and the code printed on a line.
//
//   TQr_Rel_LOA_Educacao r;  r.setRows(consultaRel01LOA rows of REL 124);
#include "core/Currency.h"
#include "report/PageFrame.h"

namespace tavrin {

// Codes as the index statements print them.
QString receitaIndice(const QString& codigo);           // x.x.x.x.xx.xx.xx
QString receitaMDE(const QString& codigo);              // x.x.x.x.xx.x.x.xx
QString naturezaIndice(const QString& ndesp);           // x.x.xx.xx.xx.xx
QString naturezaIndiceModalidade(const QString& ndesp); // x.x.xx when characters 5-10 are zeros
// part × 100 / whole as printed, "0,00" when whole is zero.
QString indicePercentual(Currency parte, Currency todo);
// A column of a LOA statement row as text, without the padding of CHAR columns.
QString textoLinhaLOA(const report::Row& r, const char* coluna);

class TQr_Rel_LOA_Indice : public report::FramedReport {
public:
    enum class Variante { Pessoal, Educacao, Fundeb, PoderExecutivo, Saude };
    TQr_Rel_LOA_Indice(const QString& nome, Variante variante);

protected:
    void reportStart() override;
    // The revenue base of the index: the revenue, or 7 % of it for the executive power.
    Currency base() const;

private:
    Variante variante_;
    Currency receita_, despesa_, grupo_;
};

class TQr_Rel_LOA_Pesssoal : public TQr_Rel_LOA_Indice {
public:
    TQr_Rel_LOA_Pesssoal() : TQr_Rel_LOA_Indice(QStringLiteral("TQr_Rel_LOA_Pesssoal"), Variante::Pessoal) {}
};
class TQr_Rel_LOA_Educacao : public TQr_Rel_LOA_Indice {
public:
    TQr_Rel_LOA_Educacao() : TQr_Rel_LOA_Indice(QStringLiteral("TQr_Rel_LOA_Educacao"), Variante::Educacao) {}
};
class TQr_Rel_LOA_Educacao_Fundeb : public TQr_Rel_LOA_Indice {
public:
    TQr_Rel_LOA_Educacao_Fundeb() : TQr_Rel_LOA_Indice(QStringLiteral("TQr_Rel_LOA_Educacao_Fundeb"), Variante::Fundeb)
    {}
};
class TQr_Rel_LOA_Poder_Executivo : public TQr_Rel_LOA_Indice {
public:
    TQr_Rel_LOA_Poder_Executivo()
        : TQr_Rel_LOA_Indice(QStringLiteral("TQr_Rel_LOA_Poder_Executivo"), Variante::PoderExecutivo)
    {}
};
class TQr_Rel_LOA_Saude_RecursosProprios : public TQr_Rel_LOA_Indice {
public:
    TQr_Rel_LOA_Saude_RecursosProprios()
        : TQr_Rel_LOA_Indice(QStringLiteral("TQr_Rel_LOA_Saude_RecursosProprios"), Variante::Saude)
    {}
};

// MDE: gross revenue and deductions, the tax base (b), the FUNDEB net
// result (c), the expense financed by the FUNDEB complement (d), the
// expense for the limit (e = a - c - d) and the index (f) = (e) / (b) × 100.
// From 2022 the FUNDEB codes of that coding apply.
class TQr_Rel_LOA_Educacao_MDE : public report::FramedReport {
public:
    explicit TQr_Rel_LOA_Educacao_MDE(const QString& anoLOA);
    struct Somas {
        Currency bruta, deducoes, fundeb, base, despesa, complemento;
        Currency c() const { return fundeb - deducoes; }
        Currency e() const { return despesa - c() - complemento; }
    };
    const Somas& somas() const { return s_; }

protected:
    void reportStart() override;

private:
    bool de2022_;
    Somas s_;
};

// Revenue and expense per source: one line per source with its balance, and the sums.
class TQr_Rel_LOA_Receita_Despesa_Fonte : public report::FramedReport {
public:
    TQr_Rel_LOA_Receita_Despesa_Fonte();

protected:
    void reportStart() override;

private:
    Currency receita_, despesa_;
};

} // namespace tavrin
