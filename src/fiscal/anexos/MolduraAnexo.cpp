#include "fiscal/anexos/MolduraAnexo.h"

#include "core/Competencia.h"
#include "core/Contexto.h"
#include "db/Query.h"

namespace tavrin {

namespace {

// Taken in the write transaction: runs of the annexes on one year database
// write one after the other, so two runs of the same operator never add
// their rows together.
const QString kSqlTravarParametros = QStringLiteral("select ANO_ATUA from TBINFOR_REORGF with lock");
const QString kSqlApagar =
    QStringLiteral("delete from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = :operador");

// Tries again, from the start, a write that met another run's lock.
constexpr int kTentativas = 5;

QString colunaValor(int i)
{
    return QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}
QString colunaTotal(int i)
{
    return QStringLiteral("TOTAL%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

void inserir(db::Database& banco, db::Transaction& t, int relatorio, const QString& cpf, const LinhaAnexo& l)
{
    QStringList colunas{QStringLiteral("RELATORIO"), QStringLiteral("OPERADOR"), QStringLiteral("TIPO"),
                        QStringLiteral("REFERENCIA1"), QStringLiteral("DESC1")};
    db::Params p{{QStringLiteral("RELATORIO"), relatorio},
                 {QStringLiteral("OPERADOR"), cpf},
                 {QStringLiteral("TIPO"), l.tipo},
                 {QStringLiteral("REFERENCIA1"), l.referencia1},
                 {QStringLiteral("DESC1"), l.desc1}};
    auto mais = [&](const QString& coluna, const db::Value& v) {
        colunas << coluna;
        p.emplace_back(coluna, v);
    };
    if (l.sequencia)
        mais(QStringLiteral("SEQUENCIA"), *l.sequencia);
    if (!l.sit.isEmpty())
        mais(QStringLiteral("SIT"), l.sit);
    for (int i = 0; i < 12; ++i) {
        if (l.valor[std::size_t(i)])
            mais(colunaValor(i), *l.valor[std::size_t(i)]);
        if (l.total[std::size_t(i)])
            mais(colunaTotal(i), *l.total[std::size_t(i)]);
    }
    for (const auto& [coluna, v] : l.outras)
        mais(coluna, v);
    QStringList marcas;
    for (const QString& c : colunas)
        marcas << QLatin1Char(':') + c;
    const int n = banco.execute(QStringLiteral("insert into TBREL_CONTABIL (%1) values (%2)")
                                    .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                                p, &t);
    if (n != 1)
        throw db::DbError(
            QStringLiteral("A linha %1 do relatório %2 não foi gravada.").arg(l.referencia1).arg(relatorio));
}

} // namespace

QString ParametrosRREO::texto(const QString& coluna) const
{
    const auto it = colunas_.find(coluna.toUpper());
    return it == colunas_.end() ? QString() : it->second.asString().trimmed();
}

Currency ParametrosRREO::valor(const QString& coluna) const
{
    const auto it = colunas_.find(coluna.toUpper());
    return it == colunas_.end() ? Currency() : it->second.asCurrency();
}

ParametrosRREO lerParametrosRREO(db::Database& banco)
{
    return lerParametrosRREO(banco, ctx().CompetenciaAtual);
}

ParametrosRREO lerParametrosRREO(db::Database& banco, const QString& competencia)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select * from TBINFOR_REORGF"));
    q.open();
    if (q.eof())
        throw ErroAnexo(kMsgSemParametrosRREO);
    std::map<QString, db::Value> colunas;
    const auto& cols = q.columns();
    for (std::size_t i = 0; i < cols.size(); ++i)
        colunas[cols[i].name.toUpper()] = q.field(int(i));
    ParametrosRREO p(std::move(colunas));
    if (const auto c = Competencia::deMMAAAA(competencia)) {
        const PeriodosFiscais f = c->periodosFiscais();
        const std::pair<const char*, const QString*> periodos[] = {
            {"ANO_ATUA", &f.ANO_ATUA},     {"ANO_ANTERIOR", &f.ANO_ANTERIOR},
            {"MES_INICIO", &f.MES_INICIO}, {"BM_INICIO", &f.BM_INICIO},
            {"BM_FIM", &f.BM_FIM},         {"SM_INICIO", &f.SM_INICIO},
            {"SM_FIM", &f.SM_FIM},         {"AN_INICIO", &f.AN_INICIO},
            {"AN_FIM", &f.AN_FIM}};
        for (const auto& [coluna, valor] : periodos)
            p.definir(QLatin1String(coluna), *valor);
    }
    return p;
}

ContextoAnexo contextoAnexoAtual(db::Database& banco)
{
    ContextoAnexo c;
    c.cpf = ctx().CpfOperador;
    c.competencia = ctx().CompetenciaAtual;
    c.ano = c.competencia.mid(2, 4);
    c.versaoReceita = ctx().VersaoReceita;
    c.grupoTrabalho = ctx().GrupoTrabalho;
    c.unidadeGestora = ctx().UnidadeGestora;
    c.parametros = lerParametrosRREO(banco);
    return c;
}

LinhaAnexo& LinhasAnexo::adicionar(std::optional<int> sequencia, const QString& tipo, const QString& referencia1,
                                   const QString& desc1)
{
    LinhaAnexo& l = linhas_.emplace_back();
    l.sequencia = sequencia;
    l.tipo = tipo;
    l.referencia1 = referencia1;
    l.desc1 = desc1;
    return l;
}

LinhaAnexo& LinhasAnexo::achar(const QString& referencia1)
{
    return const_cast<LinhaAnexo&>(std::as_const(*this).achar(referencia1));
}

const LinhaAnexo& LinhasAnexo::achar(const QString& referencia1) const
{
    for (const LinhaAnexo& l : linhas_)
        if (l.referencia1 == referencia1)
            return l;
    throw std::logic_error(QStringLiteral("Linha %1 ausente do anexo").arg(referencia1).toStdString());
}

void gravarAnexo(db::Database& banco, int relatorio, const QString& cpf, const LinhasAnexo& linhas,
                 const std::function<void(db::Transaction&)>& outrasEscritas)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            banco.atomically([&](db::Transaction& t) {
                db::Query trava(banco, &t);
                trava.setSql(kSqlTravarParametros);
                trava.open();
                if (trava.eof())
                    throw ErroAnexo(kMsgSemParametrosRREO);
                banco.execute(kSqlApagar, {{"relatorio", relatorio}, {"operador", cpf}}, &t);
                for (const LinhaAnexo& l : linhas.linhas())
                    inserir(banco, t, relatorio, cpf, l);
                if (outrasEscritas)
                    outrasEscritas(t);
            });
            return;
        } catch (const db::DbError& e) {
            const bool conflito = e.hasCode(db::DbError::kUpdateConflict) || e.hasCode(db::DbError::kLockConflict);
            if (!conflito || tentativa >= kTentativas)
                throw;
        }
    }
}

std::optional<Currency> percentualAnexo(Currency parte, Currency todo, bool vazioSemBase)
{
    if (todo.isZero())
        return vazioSemBase ? std::nullopt : std::optional<Currency>(Currency());
    return parte.percentOf(todo);
}

} // namespace tavrin
