#include "registries/ReciboFornecedor.h"

#include "core/Interaction.h"
#include "db/Query.h"
#include "registries/CadastroFornecedor.h"
#include "registries/TdmFornec.h"

namespace tavrin {

namespace {

const QString kSqlFornecedorRecibo = QStringLiteral(R"(select * from tbfornec where CODIGO = :codigo)");
const QString kSqlRecibo = QStringLiteral(R"(select * from TBRECIBO where CPFCNPJ = :doc)");
const QString kSqlHistoricoEmpenho = QStringLiteral(R"(select first 1 HISTORICO from TBEMPENHO where NEMP = :nemp)");
const QString kSqlEmpenhoExiste = QStringLiteral(R"(select count(*) from TBEMPENHO where NEMP = :nemp)");

QString limpo(const db::Value& v)
{
    return v.asString().trimmed();
}

} // namespace

Currency DadosRecibo::liquido() const
{
    Currency d;
    for (const Currency& c : deducoes)
        d += c;
    return valor - d;
}

ReciboFornecedor::ReciboFornecedor(TdmFornec& dm) : dm_(dm)
{}

ReciboFornecedor::~ReciboFornecedor()
{
    try {
        voltar();
    } catch (...) {}
}

bool ReciboFornecedor::abrir(int codigo)
{
    db::Query f(dm_.database());
    f.setSql(kSqlFornecedorRecibo);
    f.bind(QStringLiteral("codigo"), codigo);
    f.open();
    if (f.eof())
        return false;
    dados_ = {};
    dados_.nome = limpo(f.field(QStringLiteral("NOME")));
    dados_.endereco = limpo(f.field(QStringLiteral("RUA"))) + QStringLiteral(", Nº") +
                      limpo(f.field(QStringLiteral("NUMERO"))) + QStringLiteral(" - ") +
                      limpo(f.field(QStringLiteral("BAIRRO")));
    dados_.cidade =
        limpo(f.field(QStringLiteral("CIDADE"))) + QStringLiteral(", ") + limpo(f.field(QStringLiteral("UF")));
    const QString banco = limpo(f.field(QStringLiteral("BANCO"))), agencia = limpo(f.field(QStringLiteral("AGENCIA"))),
                  conta = limpo(f.field(QStringLiteral("CONTA")));
    if (!banco.isEmpty() && !agencia.isEmpty() && !conta.isEmpty()) {
        dados_.banco = banco;
        dados_.agencia = agencia;
        dados_.conta = conta;
    }
    const QString doc = limpo(f.field(QStringLiteral("CPFCNPJ")));
    const QString tipo = limpo(f.field(QStringLiteral("TIPOCREDOR")));
    dados_.documento = documentoFormatado(doc, tipo);
    dados_.rotuloDocumento = tipo != QLatin1String("2") ? QStringLiteral("C.P.F:") : QStringLiteral("C.N.P.J:");

    db::Dataset& r = dm_.cdsTBRecibo;
    r.close();
    r.clearParams();
    r.setParam(QStringLiteral("doc"), doc);
    r.reopen(kSqlRecibo);
    r.setUpdateTable(QStringLiteral("TBRECIBO"));
    if (!r.isEmpty()) {
        r.edit();
    } else {
        r.append();
        r.setValue(QStringLiteral("CPFCNPJ"), doc);
        r.setValue(QStringLiteral("VALOR"), Currency());
        for (const QString& c : kColunasDeducao)
            r.setValue(c, Currency());
    }
    return true;
}

QString ReciboFornecedor::historico() const
{
    return dm_.cdsTBRecibo.value(QStringLiteral("HISTORICO")).asString();
}
void ReciboFornecedor::definirHistorico(const QString& t)
{
    dm_.cdsTBRecibo.setValue(QStringLiteral("HISTORICO"), t);
}
Currency ReciboFornecedor::valor() const
{
    return dm_.cdsTBRecibo.value(QStringLiteral("VALOR")).asCurrency();
}
void ReciboFornecedor::definirValor(Currency v)
{
    dm_.cdsTBRecibo.setValue(QStringLiteral("VALOR"), v);
}

Currency ReciboFornecedor::deducao(Deducao d) const
{
    return dm_.cdsTBRecibo.value(kColunasDeducao[std::size_t(d)]).asCurrency();
}

void ReciboFornecedor::definirDeducao(Deducao d, Currency v)
{
    dm_.cdsTBRecibo.setValue(kColunasDeducao[std::size_t(d)], v);
}

void ReciboFornecedor::aplicarPercentual(Deducao d, Currency percentual)
{
    // The column keeps cents: the amount is rounded once, here, and the net
    // value is computed from the stored amounts.
    definirDeducao(d, valor().percent(percentual).rounded(2, Rounding::HalfAwayFromZero));
}

bool ReciboFornecedor::copiarEmpenho(const QString& numero)
{
    bool ok = false;
    const qlonglong nemp = numero.trimmed().toLongLong(&ok);
    if (numero.trimmed().isEmpty()) {
        ui().warning(kMsgInformeEmpenhoRecibo, kCaptionSistema);
        return false;
    }
    if (!ok || dm_.database().value(kSqlEmpenhoExiste, {{QStringLiteral("nemp"), nemp}}).asInteger() == 0) {
        ui().warning(kMsgEmpenhoNaoCadastradoRecibo, kCaptionSistema);
        return false;
    }
    definirHistorico(dm_.database().value(kSqlHistoricoEmpenho, {{QStringLiteral("nemp"), nemp}}).asString());
    return true;
}

DadosRecibo ReciboFornecedor::gravar(const QString& dataDigitada)
{
    db::Dataset& r = dm_.cdsTBRecibo;
    r.post();
    dm_.database().atomically([&](db::Transaction& t) { r.applyUpdates(db::Dataset::ApplyMode::AllOrNothing, &t); });
    r.edit();
    dados_.valor = valor();
    for (std::size_t i = 0; i < kColunasDeducao.size(); ++i)
        dados_.deducoes[i] = deducao(Deducao(i));
    dados_.historico = historico();
    dados_.data = dataDigitada.trimmed() == QLatin1String("/  /") ? QString() : dataDigitada.trimmed();
    return dados_;
}

void ReciboFornecedor::voltar()
{
    db::Dataset& r = dm_.cdsTBRecibo;
    if (r.active() && r.state() != db::Dataset::State::Browse)
        r.cancel();
}

} // namespace tavrin
