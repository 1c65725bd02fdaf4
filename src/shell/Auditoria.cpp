#include "shell/Auditoria.h"

#include "core/Funcoes.h"

namespace tavrin {

namespace {

using db::FieldType;

struct Coluna {
    const char* nome;
    const char* rotulo; // empty: the name
    FieldType tipo;
};

// One tab: its dataset, base text (ending in a where clause), the column
// matched by the commitment number, the date column of the range, the order
// and the columns shown.
struct Tabela {
    const char* dataset;
    const char* aba;
    const char* sql;
    const char* colunaNumero;
    const char* colunaData;
    const char* ordem;
    std::vector<Coluna> colunas;
};

const Coluna kCodigo{"CODIGO", "", FieldType::Integer};
const Coluna kDataCad{"DATACAD", "Data CAD", FieldType::Date};
const Coluna kAcao{"ACAO", "Ação", FieldType::String};
const Coluna kTpLancamento{"TPLANCAMENTO", "", FieldType::Integer};
const Coluna kLancamentoPag{"lancamento", "Pag./Estorno", FieldType::String};

const std::vector<Tabela>& definicoes()
{
    static const std::vector<Tabela> t = {
        {"cdsTBEmpenho",
         "Empenho",
         R"(select t.NEMP, t.DATA, t.VALOR, f.NOME, t.DATACAD, 'inclusão/alteração' as ACAO
            from TBEMPENHO t left join TBFORNEC f on f.CPFCNPJ = t.FORNECEDOR where 1 = 1)",
         "NEMP",
         "DATA",
         "t.DATACAD, t.NEMP",
         {{"NEMP", "Empenho", FieldType::Integer},
          {"DATA", "Data do Empenho", FieldType::Date},
          {"VALOR", "Valor", FieldType::Currency},
          {"NOME", "Fornecedor", FieldType::String},
          kDataCad,
          kAcao}},
        {"cdsTBEstornoEmp",
         "Anulação de Empenho",
         R"(select t.CODIGO, t.EMPENHO, t.DATA, t.VALOR, t.DATACAD, 'inclusão/alteração' as ACAO
            from TBESTORNOEMP t where t.CODIGO is not null)",
         "EMPENHO",
         "DATA",
         "t.DATACAD, t.EMPENHO",
         {kCodigo,
          {"EMPENHO", "", FieldType::Integer},
          {"DATA", "", FieldType::Date},
          {"VALOR", "", FieldType::Currency},
          kDataCad,
          kAcao}},
        {"cdsTBLiquidacao",
         "Liquidação",
         R"(select t.CODIGO, t.EMPENHO, t.PARCELA, t.DATA, t.VALOR, t.DATACAD, 'inclusão/alteração' as ACAO
            from TBLIQUIDACAO t where t.CODIGO is not null)",
         "EMPENHO",
         "DATA",
         "t.DATACAD, t.EMPENHO, t.PARCELA",
         {kCodigo,
          {"EMPENHO", "", FieldType::Integer},
          {"PARCELA", "", FieldType::Integer},
          {"DATA", "", FieldType::Date},
          {"VALOR", "", FieldType::Currency},
          kDataCad,
          kAcao}},
        {"cdsTBEstornoLiq",
         "Estorno de Liquidação",
         R"(select t.CODIGO, t.EMPENHO, t.PARCELA, t.DATA, t.VALOR, t.DATACAD, 'inclusão/alteração' as ACAO
            from TBESTORNOLIQ t where t.CODIGO is not null)",
         "EMPENHO",
         "DATA",
         "t.DATACAD, t.EMPENHO, t.PARCELA",
         {kCodigo,
          {"EMPENHO", "", FieldType::Integer},
          {"PARCELA", "", FieldType::Integer},
          {"DATA", "", FieldType::Date},
          {"VALOR", "", FieldType::Currency},
          kDataCad,
          kAcao}},
        {"cdsTBPagamentoEmpenho",
         "Pagamento de Empenho",
         R"(select t.CODIGO, t.NEMP, t.PARCELA, t.DATAMOV, t.VL_EMP, t.TPLANCAMENTO, t.DATACAD,
                   'inclusão/alteração' as ACAO
            from TBCAIXA t where t.RD = 2 and t.OE = 1)",
         "NEMP",
         "DATACAD",
         "t.DATACAD, t.NEMP, t.PARCELA",
         {kCodigo,
          {"NEMP", "", FieldType::Integer},
          {"PARCELA", "", FieldType::Integer},
          {"DATAMOV", "", FieldType::Date},
          {"VL_EMP", "Valor", FieldType::Currency},
          kLancamentoPag,
          kTpLancamento,
          kDataCad,
          kAcao}},
        {"cdsTBDespesaExtra",
         "Despesa Extra",
         R"(select t.CODIGO, t.CHAVE, t.DATAMOV, t.VALOR, t.TPLANCAMENTO, t.DATACAD, 'inclusão/alteração' as ACAO
            from TBCAIXA t where t.RD = 2 and t.OE = 2 and t.NEMP_RP is null)",
         "NEMP",
         "DATACAD",
         "t.DATACAD, t.CHAVE",
         {kCodigo,
          {"CHAVE", "", FieldType::Integer},
          {"DATAMOV", "", FieldType::Date},
          {"VALOR", "", FieldType::Currency},
          kLancamentoPag,
          kTpLancamento,
          kDataCad,
          kAcao}},
        {"cdsTBPagamentoRP",
         "Pagamento de RP",
         R"(select t.CODIGO, t.NEMP_RP, t.ANO_RP, t.DATAMOV, t.VL_EMP, t.TPLANCAMENTO, t.DATACAD,
                   'inclusão/alteração' as ACAO
            from TBCAIXA t where t.RD = 2 and t.OE = 2 and t.NEMP_RP is not null)",
         "NEMP",
         "DATACAD",
         "t.DATACAD, t.NEMP_RP, t.ANO_RP",
         {kCodigo,
          {"NEMP_RP", "", FieldType::Integer},
          {"ANO_RP", "", FieldType::String},
          {"DATAMOV", "", FieldType::Date},
          {"VL_EMP", "", FieldType::Currency},
          {"lancamento", "", FieldType::String},
          kTpLancamento,
          kDataCad,
          kAcao}},
        {"cdsTBReceitaExtra",
         "Receita Extra",
         R"(select t.CODIGO, t.CHAVE, t.DATAMOV, t.VALOR, t.TPLANCAMENTO, t.RETENCAO, t.NEMP, t.DATACAD,
                   'inclusão/alteração' as ACAO
            from TBCAIXA t where t.RD = 1 and t.OE = 2)",
         "NEMP",
         "DATACAD",
         "t.DATACAD, t.CHAVE",
         {kCodigo,
          {"CHAVE", "", FieldType::Integer},
          {"DATAMOV", "", FieldType::Date},
          {"VALOR", "", FieldType::Currency},
          kTpLancamento,
          {"RETENCAO", "", FieldType::String},
          {"NEMP", "", FieldType::Integer},
          {"lancamento", "Receita/Estorno", FieldType::String},
          kDataCad,
          kAcao}},
        {"cdsTBReceitaOrc",
         "Receita Orçamentária",
         R"(select t.CODIGO, t.CODRECEITA, t.TIPO_LAN_REC, t.DATAMOV, t.VALOR, t.TPLANCAMENTO, t.RETENCAO, t.NEMP,
                   t.DATACAD, 'inclusão/alteração' as ACAO
            from TBCAIXA t where t.RD = 1 and t.OE = 1)",
         "NEMP",
         "DATACAD",
         "t.DATACAD, t.CODRECEITA",
         {kCodigo,
          {"CODRECEITA", "", FieldType::String},
          {"TIPO_LAN_REC", "", FieldType::Integer},
          {"tpReceita", "", FieldType::String},
          {"DATAMOV", "", FieldType::Date},
          {"VALOR", "", FieldType::Currency},
          kTpLancamento,
          {"RETENCAO", "", FieldType::String},
          {"NEMP", "", FieldType::Integer},
          {"lancamento", "", FieldType::String},
          kDataCad,
          kAcao}},
    };
    return t;
}

bool calculado(const char* nome)
{
    return qstrcmp(nome, "lancamento") == 0 || qstrcmp(nome, "tpReceita") == 0;
}

QString tipoReceita(std::int64_t tipo)
{
    switch (tipo) {
    case 1:
        return QStringLiteral("Receita");
    case 3:
        return QStringLiteral("Dedução FUNDEB");
    case 4:
        return QStringLiteral("Dedução Rend./Invest.");
    case 5:
        return QStringLiteral("Outras Deduções");
    default:
        return {};
    }
}

} // namespace

FiltroAuditoria FiltroAuditoria::daCompetencia(const QString& competencia)
{
    FiltroAuditoria f;
    const int mes = competencia.left(2).toInt();
    const int ano = competencia.mid(2, 4).toInt();
    f.inicio = QDate(ano, mes, 1);
    f.fim = QDate(ano, mes, UltimoDia(competencia));
    return f;
}

int UltimoDia(const QString& competencia)
{
    const QDate d(competencia.mid(2, 4).toInt(), competencia.left(2).toInt(), 1);
    return d.isValid() ? d.daysInMonth() : 0;
}

const QStringList& TDMAuditoria::abas()
{
    static const QStringList a = [] {
        QStringList out;
        for (const Tabela& t : definicoes())
            out << QString::fromUtf8(t.aba);
        return out;
    }();
    return a;
}

TDMAuditoria::TDMAuditoria(db::Database& banco)
    : DataModule(QStringLiteral("DMAuditoria"), banco),
      cdsTBEmpenho(dataset(QStringLiteral("cdsTBEmpenho"), QString::fromUtf8(definicoes()[0].sql))),
      cdsTBEstornoEmp(dataset(QStringLiteral("cdsTBEstornoEmp"), QString::fromUtf8(definicoes()[1].sql))),
      cdsTBLiquidacao(dataset(QStringLiteral("cdsTBLiquidacao"), QString::fromUtf8(definicoes()[2].sql))),
      cdsTBEstornoLiq(dataset(QStringLiteral("cdsTBEstornoLiq"), QString::fromUtf8(definicoes()[3].sql))),
      cdsTBPagamentoEmpenho(dataset(QStringLiteral("cdsTBPagamentoEmpenho"), QString::fromUtf8(definicoes()[4].sql))),
      cdsTBDespesaExtra(dataset(QStringLiteral("cdsTBDespesaExtra"), QString::fromUtf8(definicoes()[5].sql))),
      cdsTBPagamentoRP(dataset(QStringLiteral("cdsTBPagamentoRP"), QString::fromUtf8(definicoes()[6].sql))),
      cdsTBReceitaExtra(dataset(QStringLiteral("cdsTBReceitaExtra"), QString::fromUtf8(definicoes()[7].sql))),
      cdsTBReceitaOrc(dataset(QStringLiteral("cdsTBReceitaOrc"), QString::fromUtf8(definicoes()[8].sql)))
{
    tabelas_ = {&cdsTBEmpenho,      &cdsTBEstornoEmp,  &cdsTBLiquidacao,   &cdsTBEstornoLiq, &cdsTBPagamentoEmpenho,
                &cdsTBDespesaExtra, &cdsTBPagamentoRP, &cdsTBReceitaExtra, &cdsTBReceitaOrc};
    for (std::size_t i = 0; i < tabelas_.size(); ++i) {
        db::Dataset& ds = *tabelas_[i];
        bool temLancamento = false, temTipo = false;
        for (const Coluna& c : definicoes()[i].colunas) {
            db::Field& f = calculado(c.nome)
                               ? ds.addCalculatedField(QString::fromUtf8(c.nome), c.tipo, 20)
                               : ds.addField(QString::fromUtf8(c.nome), c.tipo, c.tipo == FieldType::String ? 80 : 0);
            if (*c.rotulo)
                f.setLabel(QString::fromUtf8(c.rotulo));
            if (c.tipo == FieldType::Currency)
                f.setFormat(QStringLiteral("#,##0.00"));
            else if (c.tipo == FieldType::Date)
                f.setFormat(QStringLiteral("dd/MM/yyyy"));
            temLancamento = temLancamento || qstrcmp(c.nome, "lancamento") == 0;
            temTipo = temTipo || qstrcmp(c.nome, "tpReceita") == 0;
        }
        if (temLancamento || temTipo)
            ds.onCalcFields = [temLancamento, temTipo](db::Dataset& d) {
                if (temLancamento)
                    d.setValue(QStringLiteral("lancamento"), d.value(QStringLiteral("TPLANCAMENTO")).asInteger() == 1
                                                                 ? QStringLiteral("Pagamento")
                                                                 : QStringLiteral("Estorno"));
                if (temTipo)
                    d.setValue(QStringLiteral("tpReceita"),
                               tipoReceita(d.value(QStringLiteral("TIPO_LAN_REC")).asInteger()));
            };
    }
}

void TDMAuditoria::AtualizaGrid(const FiltroAuditoria& filtro)
{
    const QString cpf = SomenteDigitos(filtro.cpf);
    const QString numero = SomenteDigitos(filtro.numero);
    for (std::size_t i = 0; i < tabelas_.size(); ++i) {
        const Tabela& t = definicoes()[i];
        QString sql = QString::fromUtf8(t.sql);
        db::Params p;
        if (!numero.isEmpty()) {
            sql += QStringLiteral(" and t.%1 = :numero").arg(QString::fromUtf8(t.colunaNumero));
            p.push_back({"numero", numero.toLongLong()});
        }
        if (!cpf.isEmpty()) {
            sql += QStringLiteral(" and t.OPERADOR like :operador");
            p.push_back({"operador", cpf + u'%'});
        }
        sql += QStringLiteral(" and t.%1 between :inicio and :fim").arg(QString::fromUtf8(t.colunaData));
        p.push_back({"inicio", filtro.inicio});
        p.push_back({"fim", filtro.fim});
        sql += QStringLiteral(" order by ") + QString::fromUtf8(t.ordem);
        db::Dataset& ds = *tabelas_[i];
        ds.close();
        ds.clearParams();
        for (const auto& [nome, valor] : p)
            ds.setParam(nome, valor);
        ds.reopen(sql);
    }
}

} // namespace tavrin
