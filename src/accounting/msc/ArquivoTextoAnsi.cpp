#include "accounting/msc/ArquivoTextoAnsi.h"

#include "accounting/msc/LayoutDelimitado.h"
#include "core/ArquivosDados.h"
#include "registries/CadastroGrupoFolha.h"

namespace tavrin {

ArquivoTextoAnsi::ArquivoTextoAnsi(const QString& caminho) : arquivo_(caminho)
{
    if (!abrirArquivoDados(arquivo_))
        throw FalhaArquivo(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(caminho, arquivo_.errorString()));
}

void ArquivoTextoAnsi::escreverLinha(QStringView linha)
{
    QByteArray bytes = bytesWindows1252(linha);
    bytes.append("\r\n", 2);
    if (arquivo_.write(bytes) != bytes.size())
        throw FalhaArquivo(
            QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(arquivo_.fileName(), arquivo_.errorString()));
}

void ArquivoTextoAnsi::concluir()
{
    if (!arquivo_.commit())
        throw FalhaArquivo(
            QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(arquivo_.fileName(), arquivo_.errorString()));
}

} // namespace tavrin
